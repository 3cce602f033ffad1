#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A picture region as the game uses it: a name, a size in pixels, how many pixels make one world unit, the pivot
// (0..1 of the size) and the nine-slice border (left, bottom, right, top in pixels). Headless runs need only
// this data; the window backend also gets the picture's file path.
struct Sprite {
    std::string name;
    Vector2 sizePixels{100, 100};
    float pixelsPerUnit = 100;
    Vector2 pivot{0.5f, 0.5f};
    Rect border;           // x = left, y = bottom, width = right, height = top
    std::string imagePath; // empty when the sprite has no picture

    Vector2 WorldSize() const { return pixelsPerUnit > 0 ? sizePixels / pixelsPerUnit : Vector2{}; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

// Reads the .sprite.json form: {"name", "width", "height", "pixelsPerUnit", "pivot": {"x", "y"},
// "border": {"left", "bottom", "right", "top"}}. Every field is optional; fallbackName names the sprite when the
// text does not. A field of the wrong kind or out of range is logged and keeps its default; text that is not a
// JSON object is logged and gives nullopt.
std::optional<Sprite> ParseSpriteJson(std::string_view fallbackName, std::string_view text);

} // namespace engine
