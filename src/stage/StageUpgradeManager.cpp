/*
 * Applies shop upgrades to the running stage and records their indices so they can be replayed at
 * the next entry. Init, Upgrade and UpgradeImmediate all go through ApplyUpgrade, which sends the
 * effect to the stat manager or the stage and then appends the index; they differ in whether
 * unlocks are immediate and whether the list is saved. Init must run at stage entry before the
 * list is relied on, since it is what clears the previous contents.
 */
#include "stage/StageUpgradeManager.h"

#include "engine/core/EnumTraits.h"
#include "engine/core/Log.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "foundation/util/Observer.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/StatManager.h"

#include <string>

StageUpgradeManager::StageUpgradeManager(InGameManager& owner) : manager(owner) {
    changeNextStageHandle = manager.OnChangeNextStage().Add([this] { Reset(); });
}

StageUpgradeManager::~StageUpgradeManager() {
    // The handler captures this object, so it has to be removed before the object goes; the owner
    // must therefore outlive it.
    manager.OnChangeNextStage().Remove(changeNextStageHandle);
}

void StageUpgradeManager::Init() {
    upgradeIndexList.clear();
    const std::optional<std::vector<int>> saved = SaveManager::GetArray<int>(Const::Save::InGame::UpgradeIndexList);
    if (!saved) {
        return;
    }
    const Dataset::StageInfoGameData* stage = manager.StageData();
    // With no stage row the count is 0, so the range check below rejects each index before the row
    // is dereferenced.
    const std::size_t count = stage != nullptr ? stage->upgradeDatas.size() : 0;
    for (const int index : *saved) {
        if (index < 0 || static_cast<std::size_t>(index) >= count) {
            engine::Log::Error("Saved stage upgrade {} is not an upgrade of {}; it is dropped", index,
                               stage != nullptr ? stage->key : std::string("the stage"));
            continue;
        }
        ApplyUpgrade(stage->upgradeDatas[static_cast<std::size_t>(index)], true);
    }
    // Writes back what survived: a saved list of 0, 7, 2 on a row with 5 upgrades becomes 0, 2.
    Save();
}

bool StageUpgradeManager::Upgrade(const Dataset::StageUpgradeData& upgradeData) {
    if (!ApplyUpgrade(upgradeData, false)) {
        return false;
    }
    Save();
    return true;
}

bool StageUpgradeManager::UpgradeImmediate(const Dataset::StageUpgradeData& upgradeData) {
    // The index still joins the list in memory, so the next Save writes it along with the others.
    return ApplyUpgrade(upgradeData, true);
}

bool StageUpgradeManager::ApplyUpgrade(const Dataset::StageUpgradeData& upgradeData, bool isImmediate) {
    const Dataset::StageInfoGameData* stageData = manager.StageData();
    const int index = stageData != nullptr ? stageData->GetUpgradeIndex(upgradeData) : -1;
    if (index < 0) {
        // Its index could not be saved, so the upgrade would be lost at the next entry: refused before it applies.
        engine::Log::Error("Stage upgrade {} '{}' ({}) is not an upgrade of {}; nothing is applied",
                           engine::EnumToName(upgradeData.type), upgradeData.customKey, upgradeData.priceText,
                           stageData != nullptr ? stageData->key : std::string("the stage"));
        return false;
    }
    Stage* stage = manager.GetStage();
    switch (upgradeData.type) {
        case Dataset::ShopUpgradeType::IncreaseEmployeeSpeed:
        case Dataset::ShopUpgradeType::IncreaseProductPrice:
        case Dataset::ShopUpgradeType::IncreaseAllProductPrice:
        case Dataset::ShopUpgradeType::DecreaseProductionTime:
            // Takes effect straight away, without waiting for the stat manager to rebuild from the
            // list.
            manager.GetStatManager().ApplyUpgrade(upgradeData);
            break;
        case Dataset::ShopUpgradeType::AddNewEmployee:
            if (stage != nullptr) {
                stage->UnlockEmployee(upgradeData.customKey, isImmediate);
            }
            break;
        case Dataset::ShopUpgradeType::AddNewTable:
            if (stage != nullptr) {
                stage->UnlockCustomerTable(upgradeData.customKey, isImmediate);
            }
            break;
        case Dataset::ShopUpgradeType::AddNewCustomer:
            if (stage != nullptr) {
                stage->UnlockCustomerTable(upgradeData.customKey, true);
            }
            break;
        default:
            engine::Log::Error("Please Add {} Upgrade", static_cast<int>(upgradeData.type));
            return false;
    }
    // Reached only by a handled kind, so the list holds no index whose kind was refused. Observers
    // get the new length: the third upgrade publishes 3.
    upgradeIndexList.push_back(index);
    Observer::SetValue(ObserveType::UpgradeStore, static_cast<float>(upgradeIndexList.size()));
    return true;
}

void StageUpgradeManager::Save() const {
    SaveManager::SetArray(Const::Save::InGame::UpgradeIndexList, upgradeIndexList);
}

void StageUpgradeManager::Reset() {
    // Only the saved key goes; the list in memory stays until the next Init clears it. A Save in
    // between would write the old stage's indices back.
    SaveManager::DeleteKey(Const::Save::InGame::UpgradeIndexList);
}
