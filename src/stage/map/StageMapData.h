#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Matrix4x4.h"
#include "stage/map/EditorStructureData.h"
#include "stage/map/StageTilemap.h"

#include <string>
#include <vector>

// A stage layout file as the engine's JSON utility reads it: "Tables/stage/" + the stage key. Member names are
// the field names; enums are numbers; cells are {"x", "y"} of ints; matrices are 16 numbers, row by row.
struct StageMapData {
    // The camera at stage entry and the rectangle it may move in (half extents).
    struct CameraInfo {
        float clampWidth = 0;
        float clampHeight = 0;
        float zoomSize = 0;
        engine::Vector2 position;

        static const engine::FieldList<CameraInfo>& Fields();
    };

    // One tile layer: cellList[i] holds the tile "Tile/Map/" + spriteNameList[i]; tileInfoList has only the
    // tiles whose transform is not the identity.
    struct TilemapData {
        struct TileInfo {
            engine::Vector2Int cell;
            engine::Matrix4x4 matrix = engine::Matrix4x4::Identity();

            static const engine::FieldList<TileInfo>& Fields();
        };

        std::vector<engine::Vector2Int> cellList;
        std::vector<std::string> spriteNameList;
        std::vector<TileInfo> tileInfoList;

        static const engine::FieldList<TilemapData>& Fields();
    };

    bool isSelfPickupMode = false;
    CameraInfo cameraInfo;
    std::vector<EditorStructureData> employeeDatas;
    // Every other record, parents and children mixed, in the order the editor wrote them.
    std::vector<EditorStructureData> structureDatas;
    TilemapData backgroundTileData;
    TilemapData decoBackTileData;
    TilemapData decoFrontTileData;
    TilemapData groundTileData;

    // The layer's data; null for Guide, which no layout holds.
    const TilemapData* GetTilemapData(StageTilemap type) const;

    static const engine::FieldList<StageMapData>& Fields();
};
