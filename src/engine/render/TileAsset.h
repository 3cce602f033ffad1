#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a tilemap cell holds: a named tile showing one sprite. Tiles are shared between cells and maps.
struct TileAsset {
    std::string name;
    std::string spriteName; // resource path of the sprite, as written in the tile file
    SpritePtr sprite;       // filled in by whoever loads the sprite; may stay null headless

    bool operator==(const TileAsset&) const = default;
};

using TilePtr = std::shared_ptr<const TileAsset>;

// Reads the .tile.json form: {"name", "sprite"}. The name falls back to fallbackName; a tile without a sprite is
// allowed (an invisible marker tile) but logged. Text that is not a JSON object is logged and gives nullopt.
std::optional<TileAsset> ParseTileAssetJson(std::string_view fallbackName, std::string_view text);

} // namespace engine
