#pragma once

#include "stage/structures/StructureBase.h"

#include <vector>

class CraftingStation;

namespace Dataset {
struct StageProductData;
}

// The station of one product of the stage (its customKey), with the crafting stations laid out as its children.
class UpgradeStation : public StructureBase {
public:
    std::string_view TypeName() const override { return "UpgradeStation"; }
    static const engine::FieldList<UpgradeStation>& Fields();

    // The level is read from the save of the running stage; 0 (locked) when no stage is running.
    void Init(const EditorStructureData& structureData) override;
    void SetChild(StructureBase* structure) override;

    const std::string& ProductKey() const { return customKey; }
    int Level() const { return level; }
    bool IsUnlocked() const { return isUnlocked; }
    // The running stage's product row of this key; null when no stage is running or the row is missing.
    const Dataset::StageProductData* ProductData() const { return productData; }
    std::vector<CraftingStation*> CraftingStationList() const;

private:
    int level = 0;
    bool isUnlocked = false;
    const Dataset::StageProductData* productData = nullptr;
    std::vector<engine::Ref<CraftingStation>> craftingStations;
};
