#include "stage/StageUpgradeManager.h"

#include "engine/core/Log.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "stage/InGameManager.h"

StageUpgradeManager::StageUpgradeManager(InGameManager& owner) : manager(owner) {
    changeNextStageHandle = manager.OnChangeNextStage().Add([this] { Reset(); });
}

StageUpgradeManager::~StageUpgradeManager() {
    manager.OnChangeNextStage().Remove(changeNextStageHandle);
}

void StageUpgradeManager::Init() {
    upgradeIndexList.clear();
    const std::optional<std::vector<int>> saved = SaveManager::GetArray<int>(Const::Save::InGame::UpgradeIndexList);
    if (!saved) {
        return;
    }
    const Dataset::StageInfoGameData* stage = manager.StageData();
    const std::size_t count = stage != nullptr ? stage->upgradeDatas.size() : 0;
    for (const int index : *saved) {
        if (index < 0 || static_cast<std::size_t>(index) >= count) {
            engine::Log::Error("Saved stage upgrade {} is not an upgrade of {}; it is dropped", index,
                               stage != nullptr ? stage->key : std::string("the stage"));
            continue;
        }
        upgradeIndexList.push_back(stage->GetUpgradeIndex(stage->upgradeDatas[static_cast<std::size_t>(index)]));
    }
    Save();
}

void StageUpgradeManager::Save() const {
    SaveManager::SetArray(Const::Save::InGame::UpgradeIndexList, upgradeIndexList);
}

void StageUpgradeManager::Reset() {
    SaveManager::DeleteKey(Const::Save::InGame::UpgradeIndexList);
}
