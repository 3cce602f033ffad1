#include "stage/structures/UpgradeStation.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "stage/InGameManager.h"
#include "stage/structures/CraftingStation.h"

const engine::FieldList<UpgradeStation>& UpgradeStation::Fields() {
    static const engine::FieldList<UpgradeStation> none;
    return none;
}

void UpgradeStation::Init(const EditorStructureData& structureData) {
    StructureBase::Init(structureData);
    productData = nullptr;
    level = 0;
    const InGameManager* manager = InGameManager::Instance();
    const Dataset::StageInfoGameData* stage = manager != nullptr ? manager->StageData() : nullptr;
    if (stage != nullptr) {
        for (const Dataset::StageProductData& product : stage->productDatas) {
            if (product.key == customKey) {
                productData = &product;
                break;
            }
        }
        level = SaveManager::GetInt(Const::Save::InGame::GetProductLevelKey(stage->key, customKey), 0);
    }
    isUnlocked = level > 0;
}

void UpgradeStation::SetChild(StructureBase* structure) {
    auto* station = dynamic_cast<CraftingStation*>(structure);
    if (station == nullptr) {
        engine::Log::Error("Upgrade station {} takes only crafting stations as children", customKey);
        return;
    }
    station->OnSetParent(this);
    craftingStations.emplace_back(station);
}

std::vector<CraftingStation*> UpgradeStation::CraftingStationList() const {
    std::vector<CraftingStation*> out;
    for (const auto& station : craftingStations) {
        if (CraftingStation* alive = station.Get()) {
            out.push_back(alive);
        }
    }
    return out;
}
