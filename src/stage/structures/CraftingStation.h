#pragma once

#include "stage/input/ITouchable.h"
#include "stage/structures/IUnlockable.h"
#include "stage/structures/StructureBase.h"

#include <functional>
#include <vector>

namespace engine {
class Animator;
}

class UpgradeStation;

// Where employees make an upgrade station's product; a child of the station in the layout. Hidden and locked until
// the station's grade reveals it; while shown it is free or held by one make job (IsProgress).
class CraftingStation : public StructureBase, public IUnlockable, public ITouchable {
public:
    std::string_view TypeName() const override { return "CraftingStation"; }
    static const engine::FieldList<CraftingStation>& Fields();

    const std::string& Key() const override { return key; }
    // The base, then the second and later model sprites face the station's way and the machines among them are
    // named "CraftingStation1", "CraftingStation2", ... for the animation to find.
    void Init(const EditorStructureData& structureData) override;

    // Where the employee stands to work: one cell in front of the station, the way it faces.
    engine::Vector2Int EnterCell() const;
    UpgradeStation* Parent() const;
    // A tap opens the parent's bubble; a reveal tells the parent.
    void OnSetParent(UpgradeStation* station);

    // A make job was created for this station.
    void OnCreatedJob() { isProgress = true; }
    // The make job's work starts and ends here.
    void OnEnterEmployee();
    void OnExitEmployee();

    // Unlocked at once; shown when the player opens the unlock box that stands there.
    void Unlock() override;
    // Unlocked and shown at once, without a grid refresh (the stage is being built).
    void UnlockImmediate() override;
    void OnTouch() override;
    int Priority() const override { return FirstModelSortingOrder(); }

    bool IsProgress() const { return isProgress; }
    bool IsUnlocked() const { return isUnlocked; }
    const std::vector<EditorStructureData::ModelData>& ModelDatas() const { return modelDatas; }

protected:
    void Awake() override;

private:
    engine::Ref<engine::Animator> animator;
    engine::Ref<UpgradeStation> parent;
    std::function<void()> onTouch;
    std::function<void(CraftingStation*)> onUnlocked;
    bool isProgress = false;
    bool isUnlocked = false;
    std::vector<EditorStructureData::ModelData> modelDatas;
};
