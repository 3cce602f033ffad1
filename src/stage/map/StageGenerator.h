#pragma once

#include "stage/map/StageGroup.h"
#include "stage/map/StageMapData.h"
#include "stage/map/StageTilemap.h"

#include <map>

namespace engine {
class Tilemap;
class Transform;
} // namespace engine

namespace Utils {
class RectArea;
}

// Builds the tile layers, the holder groups and the camera's clamp rectangle of a map.
class StageGenerator {
public:
    StageGenerator() = delete;

    // The game's four layers (filled from mapData), the groups and the clamp rectangle; returns the rectangle.
    static Utils::RectArea* Generate(engine::Transform* root, const StageMapData& mapData,
                                     std::map<StageTilemap, engine::Tilemap*>& tilemapByType,
                                     std::map<StageGroup, engine::Transform*>& groupByType);

    // An object "{Type}Tile" holding a grid of 0.7 x 0.7 cells, with a child "Tilemap" holding the layer and its
    // renderer. Layers draw below the map's structures in their enum order; DecoFront draws above everything.
    static engine::Tilemap* CreateTileMap(engine::Transform* root, StageTilemap type);
    static const StageMapData::TilemapData* GetTilemapData(const StageMapData& mapData, StageTilemap type);
    // Clears the layer and places the named tiles; a name without a tile resource leaves its cell empty.
    static void SetTilemapDatas(engine::Tilemap& tilemap, const StageMapData::TilemapData& data);
    static engine::Transform* CreateGroup(engine::Transform* root, StageGroup type);
    // The rectangle of the layout's camera framing; the main camera takes the layout's zoom and position, and the
    // rectangle is centred on the camera. Without a layout (the editor) the default framing applies.
    static Utils::RectArea* CreateClampRect(engine::Transform* root, const StageMapData* mapData);
};
