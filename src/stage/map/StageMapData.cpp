/*
 * Ties each JSON field name of a stage layout to the member that holds it, and picks a tile
 * layer's data by its type. Each Fields method builds its list once, on the first call, and hands
 * out the same list afterwards. The nested types have lists of their own because the outer lists
 * name members of those types.
 */
#include "stage/map/StageMapData.h"

#include "engine/assets/MathCodecs.h"
#include "engine/assets/Reflection.h"

// The strings are the names in the layout files, so a member can be renamed freely but its string
// cannot without changing the files too.
const engine::FieldList<StageMapData::CameraInfo>& StageMapData::CameraInfo::Fields() {
    static const auto list = engine::FieldList<CameraInfo>()
                                 .Add("clampWidth", &CameraInfo::clampWidth)
                                 .Add("clampHeight", &CameraInfo::clampHeight)
                                 .Add("zoomSize", &CameraInfo::zoomSize)
                                 .Add("position", &CameraInfo::position);
    return list;
}

const engine::FieldList<StageMapData::TilemapData::TileInfo>& StageMapData::TilemapData::TileInfo::Fields() {
    static const auto list =
        engine::FieldList<TileInfo>().Add("cell", &TileInfo::cell).Add("matrix", &TileInfo::matrix);
    return list;
}

const engine::FieldList<StageMapData::TilemapData>& StageMapData::TilemapData::Fields() {
    static const auto list = engine::FieldList<TilemapData>()
                                 .Add("cellList", &TilemapData::cellList)
                                 .Add("spriteNameList", &TilemapData::spriteNameList)
                                 .Add("tileInfoList", &TilemapData::tileInfoList);
    return list;
}

// The pointer leads into this object, so it is valid only as long as the layout data itself.
const StageMapData::TilemapData* StageMapData::GetTilemapData(StageTilemap type) const {
    switch (type) {
        case StageTilemap::Background:
            return &backgroundTileData;
        case StageTilemap::Ground:
            return &groundTileData;
        case StageTilemap::DecoBack:
            return &decoBackTileData;
        case StageTilemap::DecoFront:
            return &decoFrontTileData;
        // Guide leaves the switch and ends at the null below, so callers that loop over all layers
        // must test the result.
        case StageTilemap::Guide:
            break;
    }
    return nullptr;
}

const engine::FieldList<StageMapData>& StageMapData::Fields() {
    using D = StageMapData;
    static const auto list = engine::FieldList<D>()
                                 .Add("isSelfPickupMode", &D::isSelfPickupMode)
                                 .Add("cameraInfo", &D::cameraInfo)
                                 .Add("employeeDatas", &D::employeeDatas)
                                 .Add("structureDatas", &D::structureDatas)
                                 .Add("backgroundTileData", &D::backgroundTileData)
                                 .Add("decoBackTileData", &D::decoBackTileData)
                                 .Add("decoFrontTileData", &D::decoFrontTileData)
                                 .Add("groundTileData", &D::groundTileData);
    return list;
}
