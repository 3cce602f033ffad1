#pragma once

#include "engine/core/Event.h"

#include <vector>

class InGameManager;

// The stage upgrades bought on the running stage, as indices into the stage row's upgrade list in purchase order,
// saved as the int array "UpgradeIndexList". Moving to the next stage deletes them: a new stage starts without
// shop upgrades. Applying the upgrades to tables, employees and stats comes with the shop upgrades.
class StageUpgradeManager {
public:
    explicit StageUpgradeManager(InGameManager& manager);
    ~StageUpgradeManager();
    StageUpgradeManager(const StageUpgradeManager&) = delete;
    StageUpgradeManager& operator=(const StageUpgradeManager&) = delete;

    const std::vector<int>& UpgradeIndexList() const { return upgradeIndexList; }

    // Reads the saved list of the running stage; an index the stage row does not have is dropped with a log line
    // (a changed table must not break the stage), and the list is saved back.
    void Init();
    void Save() const;
    // Deletes the saved list.
    void Reset();

private:
    InGameManager& manager;
    engine::EventHandle changeNextStageHandle = 0;
    std::vector<int> upgradeIndexList;
};
