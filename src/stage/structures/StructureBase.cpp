/*
 * Turns a layout record into a standing structure and keeps its sprites and its map up to date.
 * Create places the template and hands the record to Init, which copies the identity, builds the
 * footprint sprites under the first child, gathers the sprites of the direct children and numbers
 * them all for drawing. modelRenderers and modelCells run in parallel: index i is the same
 * footprint piece in both. Showing or hiding goes through SetActive, because the map's grid and
 * cached paths depend on it.
 */
#include "stage/structures/StructureBase.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/map/PlaceFromTemplate.h"
#include "stage/map/StageMap.h"
#include "stage/pathfinding/PathFinder.h"

void StructureBase::Init(const EditorStructureData& structureData) {
    uniqueIndex = structureData.uniqueIndex;
    key = structureData.key;
    customKey = structureData.customKey;
    cell = structureData.cell;
    direction = structureData.direction;
    // Must come before the rest: it may create the holder child that the loop below walks over,
    // and the number of model renderers decides where the sorting orders of the other sprites
    // start.
    InitModelRenderers(structureData.modelDatas);
    otherRenderers.clear();
    engine::Transform* own = GetTransform();
    // Direct children only. The model sprites sit one level deeper, under the holder, so they are
    // not gathered a second time here.
    for (int i = 0; i < own->ChildCount(); ++i) {
        if (auto* renderer = own->GetChild(i)->GetGameObject()->GetComponent<engine::SpriteRenderer>()) {
            otherRenderers.emplace_back(renderer);
        }
    }
    RefreshSortingOrder(Utils::CoordinateUtil::GetOrder(cell));
}

void StructureBase::InitModelRenderers(const std::vector<EditorStructureData::ModelData>& modelDatas) {
    engine::Transform* own = GetTransform();
    if (own->ChildCount() == 0) {
        engine::Log::Warning("{} has no model holder child; one is made", Name());
        engine::GameObject::Create("Model", own);
    }
    // The holder is found by position, not by name: a template must keep it as its first child.
    engine::Transform* holder = own->GetChild(0);
    modelRenderers.clear();
    modelCells.clear();
    for (std::size_t i = 0; i < modelDatas.size(); ++i) {
        const EditorStructureData::ModelData& model = modelDatas[i];
        engine::SpriteRenderer* renderer = nullptr;
        // Sprites the template already has are reused by index. With 2 children in the holder and
        // 3 models, the third gets a new object.
        if (static_cast<int>(i) < holder->ChildCount()) {
            renderer = holder->GetChild(static_cast<int>(i))->GetGameObject()->GetComponent<engine::SpriteRenderer>();
        }
        if (renderer == nullptr) {
            engine::GameObject* child = engine::GameObject::Create("model", holder);
            renderer = child->AddComponent<engine::SpriteRenderer>();
        }
        // An empty path clears whatever sprite the template had; the cell still joins the
        // footprint below.
        renderer->sprite = model.path.empty() ? nullptr : ResourceLoader::LoadStageStructureSprite(model.path);
        renderer->GetTransform()->SetPosition(Utils::CoordinateUtil::ToWorld(model.cell));
        modelRenderers.emplace_back(renderer);
        modelCells.push_back(model.cell);
    }
}

void StructureBase::RefreshSortingOrder(int sortingOrder) {
    // The size counts renderers that are gone too, so the remaining ones keep their places. With
    // order 10 and 3 model sprites, these draw at 10 to 12 and the others from 14 on.
    const int count = static_cast<int>(modelRenderers.size());
    for (int i = 0; i < count; ++i) {
        if (engine::SpriteRenderer* renderer = modelRenderers[static_cast<std::size_t>(i)].Get()) {
            renderer->sortingOrder = sortingOrder + i;
        }
    }
    // One order is left free between the model sprites and the others.
    for (std::size_t j = 0; j < otherRenderers.size(); ++j) {
        if (engine::SpriteRenderer* renderer = otherRenderers[j].Get()) {
            renderer->sortingOrder = sortingOrder + count + 1 + static_cast<int>(j);
        }
    }
}

std::vector<engine::SpriteRenderer*> StructureBase::ModelRenderers() const {
    // Entries can be null where a renderer is gone; they are kept so that the index still matches
    // ModelCells.
    std::vector<engine::SpriteRenderer*> out;
    for (const auto& renderer : modelRenderers) {
        out.push_back(renderer.Get());
    }
    return out;
}

std::vector<engine::SpriteRenderer*> StructureBase::OtherRenderers() const {
    std::vector<engine::SpriteRenderer*> out;
    for (const auto& renderer : otherRenderers) {
        out.push_back(renderer.Get());
    }
    return out;
}

int StructureBase::FirstModelSortingOrder() const {
    if (!modelRenderers.empty()) {
        if (const engine::SpriteRenderer* first = modelRenderers.front().Get()) {
            return first->sortingOrder;
        }
    }
    return Utils::CoordinateUtil::GetOrder(cell);
}

bool StructureBase::IsAvailable() const {
    return GetGameObject()->ActiveInHierarchy();
}

StageMap* StructureBase::OwnerMap() const {
    for (engine::Transform* at = GetTransform(); at != nullptr; at = at->Parent()) {
        if (auto* found = at->GetGameObject()->GetComponent<StageMap>()) {
            return found;
        }
    }
    return nullptr;
}

void StructureBase::SetActive(bool isActive) {
    // Switched before the rebuild, so that the new grid reflects the new state. The cached paths
    // were found on the old grid and have to go as well. Without a map above, just the object
    // changes.
    GetGameObject()->SetActive(isActive);
    if (StageMap* map = OwnerMap()) {
        map->RefreshTiles();
        map->GetPathFinder().CacheClear();
    }
}

StructureBase* StructureBase::Create(const EditorStructureData& data, engine::Transform* group) {
    const ResourceLoader::TemplatePtr found = ResourceLoader::LoadStageStructure(data.type);
    if (!found) {
        engine::Log::Error("No structure template for {} (record {})", engine::EnumToName(data.type), data.uniqueIndex);
        return nullptr;
    }
    auto* structure = PlaceFromTemplate<StructureBase>(*found, group, data.cell, engine::EnumToName(data.type));
    if (structure == nullptr) {
        return nullptr;
    }
    // Init is virtual, so a derived structure's own setup runs here, as when ProductTable hides
    // its icon.
    structure->Init(data);
    return structure;
}
