#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/util/Direction.h"
#include "stage/map/EditorStructureData.h"

#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
class Transform;
} // namespace engine

class StageMap;

// Every placed thing of a stage except employees, built from a layout record: the record's identity, anchor cell
// and facing, and the footprint (one model sprite per cell) that the map's grid blocks while it is shown.
class StructureBase : public engine::Component {
public:
    virtual const std::string& Key() const { return key; }
    virtual void Init(const EditorStructureData& structureData);
    virtual void InitModelRenderers(const std::vector<EditorStructureData::ModelData>& modelDatas);
    virtual void SetChild(StructureBase* structure) { (void)structure; }
    virtual void RefreshSortingOrder(int sortingOrder);

    engine::Vector2Int Cell() const { return cell; }
    Direction GetDirection() const { return direction; }
    int UniqueIndex() const { return uniqueIndex; }
    const std::string& CustomKey() const { return customKey; }
    const std::vector<engine::Vector2Int>& ModelCells() const { return modelCells; }
    std::vector<engine::SpriteRenderer*> ModelRenderers() const;
    std::vector<engine::SpriteRenderer*> OtherRenderers() const;
    // The sorting order of the first model sprite: where an unlock box over the structure draws and how a tap on
    // it ranks. A structure without model sprites (or whose first one is gone) answers its cell's order.
    int FirstModelSortingOrder() const;
    // The structure's object is active in the hierarchy.
    bool IsAvailable() const;
    // Shows or hides the structure, then rebuilds its map's grid and empties the path cache: a footprint appears
    // or goes away.
    void SetActive(bool isActive);
    // The map the structure stands on: the nearest StageMap above it, active or not.
    StageMap* OwnerMap() const;

    // Builds the template "Prefabs/Structure/{kind}" under the group at the record's cell and initialises it; null,
    // with a log line, when the template is missing or carries no structure.
    static StructureBase* Create(const EditorStructureData& data, engine::Transform* group);

protected:
    bool WantsFrameCallbacks() const override { return false; }

    int uniqueIndex = 0;
    std::string key;
    std::string customKey;
    engine::Vector2Int cell;
    Direction direction = Direction::Left;
    std::vector<engine::Ref<engine::SpriteRenderer>> modelRenderers;
    std::vector<engine::Ref<engine::SpriteRenderer>> otherRenderers;
    std::vector<engine::Vector2Int> modelCells;
};
