/*
 * Turns marked-up text into plain text and a list of coloured runs in a single pass. Parse cuts
 * the input at angle brackets, keeps open colours on a stack and gives each piece of text the
 * innermost one. Tags it does not accept stay in the text, so nothing written is lost without
 * being understood. Joined together, the run texts equal the plain text.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgba;
};

constexpr std::array<NamedColor, 22> kNamedColors{{
    {"aqua", 0x00FFFFFF},   {"black", 0x000000FF},     {"blue", 0x0000FFFF},    {"brown", 0xA52A2AFF},
    {"cyan", 0x00FFFFFF},   {"darkblue", 0x0000A0FF},  {"fuchsia", 0xFF00FFFF}, {"green", 0x008000FF},
    {"grey", 0x808080FF},   {"lightblue", 0xADD8E6FF}, {"lime", 0x00FF00FF},    {"magenta", 0xFF00FFFF},
    {"maroon", 0x800000FF}, {"navy", 0x000080FF},      {"olive", 0x808000FF},   {"orange", 0xFFA500FF},
    {"purple", 0x800080FF}, {"red", 0xFF0000FF},       {"silver", 0xC0C0C0FF},  {"teal", 0x008080FF},
    {"white", 0xFFFFFFFF},  {"yellow", 0xFFFF00FF},
}};

// Red is in the highest byte and alpha in the lowest; each cast keeps only the low 8 bits.
// 0xFFA500FF becomes 255, 165, 0, 255.
Color FromRgba(uint32_t rgba) {
    return Color::FromBytes(static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                            static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which plain char can give
        // for bytes above 127, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Removes one pair, and only if both ends carry the same mark. The length test keeps a lone quote
// from counting as both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

bool IsSize(std::string_view v) {
    v = Unquote(v);
    if (v.empty()) {
        return false;
    }
    int value = 0;
    auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole text must be one positive int, so 12px, 1.5, 0 and a number too large for int all
    // fail.
    return error == std::errc{} && end == v.data() + v.size() && value > 0;
}

} // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        // Checking the length first also means the digits always fit into 32 bits.
        if (hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        uint32_t bits = 0;
        auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
        // from_chars stops quietly at the first character that is not a hex digit, so the end must
        // be compared as well.
        if (error != std::errc{} || end != hex.data() + hex.size()) {
            return std::nullopt;
        }
        // Six digits carry no alpha: FF8000 is shifted up and filled to FF8000FF, fully opaque.
        return FromRgba(hex.size() == 6 ? (bits << 8) | 0xFF : bits);
    }
    for (const NamedColor& named : kNamedColors) {
        if (EqualsIgnoreCase(value, named.name)) {
            return FromRgba(named.rgba);
        }
    }
    return std::nullopt;
}

RichText::Parsed RichText::Parse(std::string_view markup) {
    Parsed out;
    std::vector<Color> stack;
    auto append = [&](std::string_view text) {
        if (text.empty()) {
            return;
        }
        out.plain.append(text);
        std::optional<Color> color = stack.empty() ? std::nullopt : std::optional<Color>(stack.back());
        // Text of the same colour joins the last run, so a stripped tag does not split it:
        // a<b>b</b> gives the single run ab.
        if (!out.runs.empty() && out.runs.back().color == color) {
            out.runs.back().text.append(text);
        } else {
            out.runs.push_back({std::string(text), color});
        }
    };

    size_t i = 0;
    while (i < markup.size()) {
        size_t open = markup.find('<', i);
        if (open == std::string_view::npos) {
            append(markup.substr(i));
            break;
        }
        append(markup.substr(i, open - i));
        size_t close = markup.find('>', open + 1);
        // With no closing bracket left, no further tag can follow, so the rest is plain text.
        if (close == std::string_view::npos) {
            append(markup.substr(open));
            break;
        }
        // In "a < b <color=red>c" the first tag text is " b <color=red", which is not accepted.
        // Only its bracket is put out, and the next round finds the real tag.
        std::string_view tag = markup.substr(open + 1, close - open - 1);
        bool consumed = true;
        if (StartsWithIgnoreCase(tag, "color=")) {
            if (auto color = ParseColor(tag.substr(6))) {
                stack.push_back(*color);
            } else {
                out.problems.push_back("unknown colour in <" + std::string(tag) + ">");
                consumed = false;
            }
        } else if (EqualsIgnoreCase(tag, "/color")) {
            if (!stack.empty()) {
                stack.pop_back();
            } else {
                out.problems.push_back("</color> without an open <color>");
                consumed = false;
            }
        } else if (StartsWithIgnoreCase(tag, "size=")) {
            consumed = IsSize(tag.substr(5));
        } else {
            // No nesting is kept for these, so a closing tag without an opening one is dropped
            // silently, unlike </color>.
            consumed = EqualsIgnoreCase(tag, "b") || EqualsIgnoreCase(tag, "/b") || EqualsIgnoreCase(tag, "i") ||
                       EqualsIgnoreCase(tag, "/i") || EqualsIgnoreCase(tag, "/size");
        }
        if (consumed) {
            i = close + 1;
        } else {
            // Shown as written; scanning resumes after the '<' so a real tag inside is still found.
            append(markup.substr(open, 1));
            i = open + 1;
        }
    }
    return out;
}

} // namespace engine
