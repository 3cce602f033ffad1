#pragma once

#include "engine/core/Event.h"

#include <vector>

class InGameManager;

namespace Dataset {
struct StageUpgradeData;
}

// The shop upgrades bought on the running stage, as indices into the stage row's upgrade list in purchase order,
// saved as the int array "UpgradeIndexList" and re-applied at every entry to the stage. Moving to the next stage
// deletes them: a new stage starts without shop upgrades.
//
// Applying an upgrade: the stat kinds go to the stat manager (which rebuilds them from this list at every stage
// start, so a re-applied upgrade never counts twice); AddNewEmployee and AddNewTable unlock the employee or table
// that the row's customKey names, through an unlock box when bought and at once at stage entry; AddNewCustomer
// shows its table at once either way.
class StageUpgradeManager {
public:
    explicit StageUpgradeManager(InGameManager& manager);
    ~StageUpgradeManager();
    StageUpgradeManager(const StageUpgradeManager&) = delete;
    StageUpgradeManager& operator=(const StageUpgradeManager&) = delete;

    const std::vector<int>& UpgradeIndexList() const { return upgradeIndexList; }

    // Re-applies the saved list of the running stage, at once. An index the stage row does not have is dropped
    // with a log line (a changed table must not break the stage), and the list is saved back.
    void Init();
    // A purchase: applied, then saved. False, with a log line, for a row that is not one of the running stage's
    // upgrades or of an unknown kind; nothing changes then.
    bool Upgrade(const Dataset::StageUpgradeData& upgradeData);
    // Applied at once, without saving.
    bool UpgradeImmediate(const Dataset::StageUpgradeData& upgradeData);
    void Save() const;
    // Deletes the saved list.
    void Reset();

private:
    bool ApplyUpgrade(const Dataset::StageUpgradeData& upgradeData, bool isImmediate);

    InGameManager& manager;
    engine::EventHandle changeNextStageHandle = 0;
    std::vector<int> upgradeIndexList;
};
