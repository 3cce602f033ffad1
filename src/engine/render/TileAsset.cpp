/*
 * Turns the text of a tile file into a TileAsset. Text that is not a JSON object is refused, while
 * a missing or mistyped field still yields a tile, whose sprite pointer is left for a loader to
 * fill.
 */
#include "engine/render/TileAsset.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace engine {

std::optional<TileAsset> ParseTileAssetJson(std::string_view fallbackName, std::string_view text) {
    // The false turns exceptions off, so malformed text comes back as a discarded value.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("Tile '{}': the tile file is not a JSON object", fallbackName);
        return std::nullopt;
    }
    TileAsset tile;
    tile.name = std::string(fallbackName);
    if (auto it = root.find("name"); it != root.end()) {
        if (it->is_string()) {
            tile.name = it->get<std::string>();
        } else {
            Log::Warning("Tile '{}': 'name' is not a string", fallbackName);
        }
    }
    auto sprite = root.find("sprite");
    if (sprite != root.end() && sprite->is_string()) {
        tile.spriteName = sprite->get<std::string>();
    } else if (sprite != root.end()) {
        Log::Warning("Tile '{}': 'sprite' is not a string", tile.name);
    } else {
        Log::Warning("Tile '{}' names no sprite", tile.name);
    }
    return tile;
}

} // namespace engine
