/*
 * Joins neighbouring sprite pieces of one set by swapping each for the variant that matches its
 * neighbours. AddStructure records a station's pieces by cell through SetData, then RefreshSprites
 * works out the links over every recorded piece, so pieces of stations added earlier can change
 * too.
 */
#include "stage/structures/MergeableSpriteManager.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/resources/ResourceLoader.h"
#include "stage/structures/CraftingStation.h"

#include <fmt/format.h>

namespace {

std::size_t SetEnd(std::string_view path) {
    return path.rfind('_');
}

MergeableType operator|(MergeableType a, MergeableType b) {
    return static_cast<MergeableType>(static_cast<int>(a) | static_cast<int>(b));
}

} // namespace

bool MergeableSpriteManager::IsMergeableSprite(std::string_view path) {
    const std::size_t end = SetEnd(path);
    if (path.empty() || end == std::string_view::npos) {
        return false;
    }
    // In "Counter_Left" the part after the last underscore is "Left", a direction name, so the
    // path counts; "Counter" has no underscore and does not.
    return engine::EnumFromName<MergeableType>(path.substr(end + 1)).has_value();
}

void MergeableSpriteManager::SetData(std::string_view path, engine::Vector2Int cell, engine::SpriteRenderer* renderer) {
    if (!IsMergeableSprite(path)) {
        engine::Log::Error("MergeableSpriteManager: '{}' is no piece of a mergeable set", path);
        return;
    }
    if (mergeableDataByCell.contains(cell)) {
        engine::Log::Error("MergeableSpriteManager: ({}, {}) already shows a piece; '{}' is left as it is", cell.x,
                           cell.y, path);
        return;
    }
    MergeSpriteData data;
    // Only the part before the last underscore is kept; the suffix in the path does not set the
    // starting type.
    data.BasePath = std::string(path.substr(0, SetEnd(path)));
    data.Renderer = renderer;
    mergeableDataByCell.emplace(cell, std::move(data));
}

void MergeableSpriteManager::AddStructure(const CraftingStation& station) {
    const auto& models = station.ModelDatas();
    const auto renderers = station.ModelRenderers();
    // A model and its renderer are matched by index, so both lists must keep the same order;
    // surplus entries are ignored.
    for (std::size_t i = 0; i < models.size() && i < renderers.size(); ++i) {
        if (IsMergeableSprite(models[i].path)) {
            SetData(models[i].path, models[i].cell, renderers[i]);
        }
    }
    RefreshSprites();
}

void MergeableSpriteManager::RefreshSprites() {
    for (auto& [cell, data] : mergeableDataByCell) {
        for (const auto& [otherCell, other] : mergeableDataByCell) {
            if (otherCell == cell || other.BasePath != data.BasePath) {
                continue;
            }
            // Take pieces of one set at (2, 3) and (3, 3): from the first the offset is (1, 0),
            // giving Right; from the second it is (-1, 0), giving Left. Diagonal cells match no
            // branch.
            const engine::Vector2Int offset = otherCell - cell;
            if (offset == engine::Vector2Int{1, 0}) {
                data.Type = data.Type | MergeableType::Right;
            } else if (offset == engine::Vector2Int{-1, 0}) {
                data.Type = data.Type | MergeableType::Left;
            } else if (offset == engine::Vector2Int{0, 1}) {
                data.Type = data.Type | MergeableType::Top;
            } else if (offset == engine::Vector2Int{0, -1}) {
                data.Type = data.Type | MergeableType::Bottom;
            }
        }
        // The directions found above add to those from earlier passes; none are cleared here.
        if (engine::SpriteRenderer* renderer = data.Renderer.Get()) {
            renderer->sprite = ResourceLoader::LoadStageStructureSprite(
                fmt::format("{}_{}", data.BasePath, engine::EnumToName(data.Type)));
        }
    }
}

const MergeableSpriteManager::MergeSpriteData* MergeableSpriteManager::Find(engine::Vector2Int cell) const {
    const auto found = mergeableDataByCell.find(cell);
    return found != mergeableDataByCell.end() ? &found->second : nullptr;
}
