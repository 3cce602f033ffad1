/*
 * Turns a parsed layout into the scene objects a stage stands on. Generate makes a grid object
 * with a tile layer for each layer type but Guide and fills it from the layout, then makes the
 * empty holder groups, and last the clamp rectangle, framing the main camera on the way. The
 * results go into the caller's two maps and the returned rectangle; the class keeps no state. The
 * layers have to be created first under the root, since their drawing order comes from their
 * position among its children.
 */
#include "stage/map/StageGenerator.h"

#include "engine/core/EnumTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/Tilemap.h"
#include "engine/render/TilemapRenderer.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/save/Const.h"
#include "foundation/util/RectArea.h"

#include <fmt/format.h>
#include <stdexcept>

namespace {

// Counts each enum entry, Guide included, so the orders derived from it stay below zero while the
// layers are the root's first children.
constexpr int kTilemapCount = static_cast<int>(engine::EnumEntries<StageTilemap>().size());
constexpr int kDecoFrontOrder = 1000;

void ResetLocal(engine::Transform* transform) {
    transform->SetLocalPosition({});
    transform->SetLocalEulerAngles({});
    transform->SetLocalScale(engine::Vector3::One());
}

} // namespace

Utils::RectArea* StageGenerator::Generate(engine::Transform* root, const StageMapData& mapData,
                                          std::map<StageTilemap, engine::Tilemap*>& tilemapByType,
                                          std::map<StageGroup, engine::Transform*>& groupByType) {
    for (const auto& entry : engine::EnumEntries<StageTilemap>()) {
        // Guide gets neither a layer nor an entry in tilemapByType.
        if (entry.value == StageTilemap::Guide) {
            continue;
        }
        engine::Tilemap* tilemap = CreateTileMap(root, entry.value);
        tilemapByType[entry.value] = tilemap;
        const StageMapData::TilemapData* data = GetTilemapData(mapData, entry.value);
        // A layer type added to the enum without a data list in StageMapData stops the build here
        // instead of leaving a layer empty unnoticed.
        if (data == nullptr) {
            throw std::logic_error(fmt::format("Please Add {} Tilemap case", entry.name));
        }
        SetTilemapDatas(*tilemap, *data);
    }
    for (const auto& entry : engine::EnumEntries<StageGroup>()) {
        groupByType[entry.value] = CreateGroup(root, entry.value);
    }
    return CreateClampRect(root, &mapData);
}

engine::Tilemap* StageGenerator::CreateTileMap(engine::Transform* root, StageTilemap type) {
    engine::GameObject* gridObject = engine::GameObject::Create(fmt::format("{}Tile", engine::EnumToName(type)), root);
    ResetLocal(gridObject->GetTransform());
    auto* grid = gridObject->AddComponent<engine::Grid>();
    grid->cellSize = {Const::GridCellSize, Const::GridCellSize, 1};
    engine::GameObject* layer = engine::GameObject::Create("Tilemap", gridObject->GetTransform());
    ResetLocal(layer->GetTransform());
    auto* tilemap = layer->AddComponent<engine::Tilemap>();
    auto* renderer = layer->AddComponent<engine::TilemapRenderer>();
    // With five enum entries, the root's first child gets 0 - 5 = -5 and the next one -4. Other
    // objects created under the root beforehand would shift these numbers up towards the
    // structures.
    renderer->sortingOrder = gridObject->GetTransform()->GetSiblingIndex() - kTilemapCount;
    if (type == StageTilemap::DecoFront) {
        renderer->sortingLayerName = Const::Layer::Top;
        renderer->sortingOrder = kDecoFrontOrder;
    }
    return tilemap;
}

const StageMapData::TilemapData* StageGenerator::GetTilemapData(const StageMapData& mapData, StageTilemap type) {
    return mapData.GetTilemapData(type);
}

void StageGenerator::SetTilemapDatas(engine::Tilemap& tilemap, const StageMapData::TilemapData& data) {
    tilemap.ClearAllTiles();
    // Cells and names are parallel lists; the shorter one sets the count, so neither is read past
    // its end.
    const std::size_t count = std::min(data.cellList.size(), data.spriteNameList.size());
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Vector2Int cell = data.cellList[i];
        tilemap.SetTile({cell.x, cell.y, 0}, ResourceLoader::LoadTile(data.spriteNameList[i]));
    }
    // Matrices carry their own cell and concern only the tiles listed here; they are applied once
    // the tiles are in place.
    for (const StageMapData::TilemapData::TileInfo& info : data.tileInfoList) {
        tilemap.SetTransformMatrix({info.cell.x, info.cell.y, 0}, info.matrix);
    }
}

engine::Transform* StageGenerator::CreateGroup(engine::Transform* root, StageGroup type) {
    engine::GameObject* group = engine::GameObject::Create(fmt::format("{}Group", engine::EnumToName(type)), root);
    ResetLocal(group->GetTransform());
    return group->GetTransform();
}

Utils::RectArea* StageGenerator::CreateClampRect(engine::Transform* root, const StageMapData* mapData) {
    engine::GameObject* object = engine::GameObject::Create("ClampArea", root);
    ResetLocal(object->GetTransform());
    auto* area = object->AddComponent<Utils::RectArea>();
    engine::Camera* camera = engine::Camera::Main();
    if (mapData != nullptr) {
        area->SetWidth(mapData->cameraInfo.clampWidth);
        area->SetHeight(mapData->cameraInfo.clampHeight);
        if (camera != nullptr) {
            camera->orthographicSize = mapData->cameraInfo.zoomSize;
            camera->GetTransform()->SetPosition({mapData->cameraInfo.position.x, mapData->cameraInfo.position.y, -10});
        }
    } else {
        area->SetWidth(Const::DefaultClampAreaWidth);
        area->SetHeight(Const::DefaultClampAreaHeight);
        if (camera != nullptr) {
            camera->orthographicSize = Const::DefaultCameraZoom;
        }
    }
    if (camera == nullptr) {
        engine::Log::Warning("No main camera: the stage's clamp area stays at the map's origin");
        return area;
    }
    // Read after the framing above, so with a layout the rectangle is centred on the layout's
    // camera position; without one it goes wherever the camera already stands. The camera's z is
    // dropped to keep the rectangle on the map plane at z 0.
    const engine::Vector3 at = camera->GetTransform()->Position();
    object->GetTransform()->SetPosition({at.x, at.y, 0});
    return area;
}
