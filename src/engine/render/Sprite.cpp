/*
 * Turns sprite JSON into a Sprite, starting from the struct's defaults and overwriting a value
 * only once it has passed its check. Only text that is no JSON object fails the whole parse; a bad
 * field costs a warning and the rest is still read. The order matters in two places: the name
 * comes first because later warnings quote it, and the size comes before the border that must fit
 * in it.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// Reads a number field into out; absent leaves it, anything else is logged and leaves it.
void ReadNumber(const Json& object, const char* key, float& out, std::string_view spriteName) {
    auto it = object.find(key);
    if (it == object.end()) {
        return;
    }
    if (!it->is_number()) {
        Log::Warning("Sprite '{}': '{}' is not a number", spriteName, key);
        return;
    }
    out = it->get<float>();
}

// Gives null both for an absent key and for a wrong kind, so callers simply skip the part. The
// pointer leads into the given object and must not outlive it.
const Json* ReadObject(const Json& object, const char* key, std::string_view spriteName) {
    auto it = object.find(key);
    if (it == object.end()) {
        return nullptr;
    }
    if (!it->is_object()) {
        Log::Warning("Sprite '{}': '{}' is not an object", spriteName, key);
        return nullptr;
    }
    return &*it;
}

} // namespace

std::optional<Sprite> ParseSpriteJson(std::string_view fallbackName, std::string_view text) {
    // The false turns exceptions off: malformed text comes back as a discarded value, which the
    // next test catches.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("Sprite '{}': the sprite file is not a JSON object", fallbackName);
        return std::nullopt;
    }
    Sprite sprite;
    sprite.name = std::string(fallbackName);
    if (auto it = root.find("name"); it != root.end()) {
        if (it->is_string()) {
            sprite.name = it->get<std::string>();
        } else {
            Log::Warning("Sprite '{}': 'name' is not a string", fallbackName);
        }
    }
    const std::string& name = sprite.name;

    // Read into a copy so that a bad pair is dropped as a whole: width -5 with height 40 leaves
    // 100x100, not 100x40.
    Vector2 size = sprite.sizePixels;
    ReadNumber(root, "width", size.x, name);
    ReadNumber(root, "height", size.y, name);
    if (size.x < 0 || size.y < 0) {
        Log::Warning("Sprite '{}': negative size {}x{}", name, size.x, size.y);
    } else {
        sprite.sizePixels = size;
    }

    float ppu = sprite.pixelsPerUnit;
    ReadNumber(root, "pixelsPerUnit", ppu, name);
    // Zero would make the world size infinite; keep the default rather than draw nothing.
    if (ppu <= 0) {
        Log::Warning("Sprite '{}': pixelsPerUnit must be positive, got {}", name, ppu);
    } else {
        sprite.pixelsPerUnit = ppu;
    }

    // A pivot outside 0..1 is legal: it anchors a sprite beside its picture.
    if (const Json* pivot = ReadObject(root, "pivot", name)) {
        ReadNumber(*pivot, "x", sprite.pivot.x, name);
        ReadNumber(*pivot, "y", sprite.pivot.y, name);
    }

    // Opposite sides must fit together: in a picture 100 wide, left 60 and right 50 make 110 and
    // the whole border is dropped, while 50 and 50 just fit.
    if (const Json* border = ReadObject(root, "border", name)) {
        Rect b;
        ReadNumber(*border, "left", b.x, name);
        ReadNumber(*border, "bottom", b.y, name);
        ReadNumber(*border, "right", b.width, name);
        ReadNumber(*border, "top", b.height, name);
        if (b.x < 0 || b.y < 0 || b.width < 0 || b.height < 0 || b.x + b.width > sprite.sizePixels.x ||
            b.y + b.height > sprite.sizePixels.y) {
            Log::Warning("Sprite '{}': border does not fit the {}x{} picture", name, sprite.sizePixels.x,
                         sprite.sizePixels.y);
        } else {
            sprite.border = b;
        }
    }
    return sprite;
}

} // namespace engine
