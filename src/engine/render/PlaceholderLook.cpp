#include "engine/render/PlaceholderLook.h"

#include <cmath>
#include <cstdint>

namespace engine {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsWordChar(char c) {
    return IsDigit(c) || IsUpper(c) || IsLower(c);
}

char Upper(char c) {
    return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string PlaceholderLook::Initials(std::string_view name) {
    if (size_t slash = name.find_last_of('/'); slash != std::string_view::npos) {
        name = name.substr(slash + 1);
    }
    constexpr size_t kMaxLetters = 3;
    std::string out;
    // Not a word character, so a letter or digit at the very start opens a word.
    char previous = '\0';
    for (char c : name) {
        if (out.size() >= kMaxLetters) {
            break;
        }
        if (!IsWordChar(c)) {
            previous = c;
            continue;
        }
        // "chair2B" gives "C2B", as each change between letter and digit opens a word. A capital
        // after a capital does not, so "HTMLPage" gives only "H".
        const bool startsWord =
            !IsWordChar(previous) || (IsUpper(c) && IsLower(previous)) || (IsDigit(c) != IsDigit(previous));
        if (startsWord) {
            out += Upper(c);
        }
        previous = c;
    }
    return out.empty() ? "?" : out;
}

Color PlaceholderLook::ColorOf(std::string_view name) {
    // FNV-1a: stable across runs and machines, unlike std::hash.
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    // Degrees divided by 60 give a value from 0 to just under 6, whose whole part picks the case
    // below. 90 degrees is 1.5: case 1, with green at full chroma and red at half.
    const float hue = static_cast<float>(hash % 360u) / 60.0f;
    constexpr float value = 0.85f;
    constexpr float saturation = 0.45f;
    const float chroma = value * saturation;
    const float x = chroma * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f));
    // Added to each channel at the end, which puts the largest at 0.85 and the smallest at about
    // 0.47.
    const float base = value - chroma;
    float r = 0;
    float g = 0;
    float b = 0;
    switch (static_cast<int>(hue)) {
        case 0:
            r = chroma, g = x;
            break;
        case 1:
            r = x, g = chroma;
            break;
        case 2:
            g = chroma, b = x;
            break;
        case 3:
            g = x, b = chroma;
            break;
        case 4:
            r = x, b = chroma;
            break;
        default:
            r = chroma, b = x;
            break;
    }
    return {r + base, g + base, b + base, 1};
}

Color PlaceholderLook::LabelColorOn(Color background) {
    // Green weighs most and blue least: pure blue gives 0.114 and a white label, pure green 0.587
    // and a black one. Alpha plays no part.
    const float luminance = 0.299f * background.r + 0.587f * background.g + 0.114f * background.b;
    return luminance > 0.55f ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1};
}

} // namespace engine
