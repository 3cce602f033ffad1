/*
 * Plays the shipped stage through the game fixture and checks that a bought stage upgrade takes
 * effect once, is recorded by its index in the stage's upgrade list, and comes back at later
 * entries. A typical test enters the stage, takes rows from the loaded stage data and hands them
 * to the manager's Upgrader. It then compares the live map and stats, the index list in memory and
 * the saved array. One table binds each upgrade kind to a single reading of the live state, so
 * purchase, re-entry and restart are judged by the same checks. Keys and numbers come from the
 * shipped row, so editing that stage's data can fail these tests.
 */
#include "stage/StageUpgradeManager.h"

#include "engine/core/EnumTraits.h"
#include "engine/core/Log.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "foundation/util/Observer.h"
#include "game/GameFixture.h"
#include "game/root/Registration.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/StatManager.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/UnlockBox.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Dataset::ShopUpgradeType;

// The shipped stage whose upgrade list has every kind: employee_01, table_02, speed 0.2, coffee x1.5, croissant
// time x0.8, employee_02, table_03 (AddNewCustomer), all prices x1.2.
constexpr const char* kStage = "STAGE001003";
constexpr const char* kUpgradesKey = Const::Save::InGame::UpgradeIndexList;

// Needs a loaded stage: neither the stage nor its map is checked for null here, so call it only
// after Enter has returned a manager.
StageMap& MapOf(InGameManager& manager) {
    return *manager.GetStage()->Map();
}

// An unknown key is recorded as a failure besides returning false. Without that, a misspelt key
// would quietly satisfy the checks that a table is still hidden.
bool TableShown(InGameManager& manager, const std::string& key) {
    for (const CustomerTable* table : MapOf(manager).CustomerTables()) {
        if (table->Key() == key) {
            return table->IsAvailable();
        }
    }
    ADD_FAILURE() << "no table " << key;
    return false;
}

bool EmployeeShown(InGameManager& manager, const std::string& key) {
    for (const EmployeeBase* employee : MapOf(manager).Employees()) {
        if (employee->Key() == key) {
            return employee->IsAvailable();
        }
    }
    ADD_FAILURE() << "no employee " << key;
    return false;
}

std::vector<UnlockBox*> Boxes(InGameManager& manager) {
    return manager.GetStage()->GetGameObject()->GetComponentsInChildren<UnlockBox>();
}

// The tolerance is absolute, which suits values near 1. A multiplier applied twice misses it by
// far: coffee would read 2.25 instead of 1.5.
bool Near(float value, float expected) {
    return std::abs(value - expected) < 1e-5f;
}

// What one bought upgrade of each kind does, read the same way after the purchase and after every re-entry. A
// multiplier applied twice reads as its square; a table or employee not applied stays hidden. A bought table
// or employee waits for its unlock box to be opened; at a re-entry it is there at once.
struct KindCase {
    ShopUpgradeType type;
    std::function<bool(InGameManager&)> applied;
    // AddNewCustomer also reveals a table, but is expected to do so without a box, so it keeps the
    // default.
    bool throughBox = false;
};

// The order here is the order of purchase in the first test. Each key must belong to the first row
// of its kind, because that is the row FirstIndexOf picks.
std::vector<KindCase> KindCases() {
    return {
        {ShopUpgradeType::AddNewEmployee, [](InGameManager& m) { return EmployeeShown(m, "employee_01"); }, true},
        {ShopUpgradeType::AddNewTable, [](InGameManager& m) { return TableShown(m, "table_02"); }, true},
        {ShopUpgradeType::IncreaseEmployeeSpeed,
         [](InGameManager& m) { return Near(m.GetStatManager().AllEmployeeStatData().IncreaseMovementSpeed, 0.2f); }},
        {ShopUpgradeType::IncreaseProductPrice,
         [](InGameManager& m) { return Near(m.GetStatManager().GetProductStatData("coffee").IncreasePrice, 1.5f); }},
        {ShopUpgradeType::DecreaseProductionTime,
         [](InGameManager& m) { return Near(m.GetStatManager().GetProductStatData("croissant").DecreaseTime, 0.8f); }},
        {ShopUpgradeType::AddNewCustomer, [](InGameManager& m) { return TableShown(m, "table_03"); }},
        {ShopUpgradeType::IncreaseAllProductPrice,
         [](InGameManager& m) { return Near(m.GetStatManager().AllProductStatData().IncreasePrice, 1.2f); }},
    };
}

class StageUpgradeManagerTest : public testing_support::GameFixture {
protected:
    InGameManager* Enter() {
        // Must be saved before LoadMain, since the stage is chosen during the load. The key check
        // below confirms that the choice was followed.
        SaveManager::SetString(Const::Save::LastCompletedStageKey, kStage);
        LoadMain();
        InGameManager* manager = InGameManager::Instance();
        EXPECT_NE(manager, nullptr);
        if (manager != nullptr) {
            // A missing stage row becomes an empty key, so the check fails with a message instead
            // of reading through null.
            EXPECT_EQ(manager->StageData() != nullptr ? manager->StageData()->key : "", kStage);
        }
        return manager;
    }
    // A new process on the same data folder.
    InGameManager* Restart() {
        EXPECT_TRUE(RestartEngine());
        Core::RegisterAll();
        return Enter();
    }
    static const std::vector<Dataset::StageUpgradeData>& Rows(const InGameManager& manager) {
        return manager.StageData()->upgradeDatas;
    }
    // The first match wins: of the two employee rows, at 0 and 5, it returns 0. A kind the stage
    // does not sell gives -1.
    static int FirstIndexOf(const InGameManager& manager, ShopUpgradeType type) {
        const auto& rows = Rows(manager);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].type == type) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // Expects the whole list to be bought: employee_02 comes from a second row of its kind, which
    // KindCases does not cover.
    static void ExpectEveryKindAppliedOnce(InGameManager& manager) {
        for (const KindCase& c : KindCases()) {
            SCOPED_TRACE(engine::EnumToName(c.type));
            EXPECT_TRUE(c.applied(manager));
        }
        EXPECT_TRUE(EmployeeShown(manager, "employee_02"));
        EXPECT_TRUE(TableShown(manager, "table_01")) << "a table no row names is always there";
    }
};

TEST_F(StageUpgradeManagerTest, EachKindIsAppliedOnceWhenBought) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    StageUpgradeManager& upgrader = manager->Upgrader();
    std::vector<int> bought;
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(engine::EnumToName(c.type));
        const int index = FirstIndexOf(*manager, c.type);
        // Guards the cast below, where -1 would turn into a huge index.
        ASSERT_GE(index, 0) << "the stage sells this kind";
        // Earlier purchases stay in force through the loop, so this also catches one kind that
        // switches on another before its turn.
        EXPECT_FALSE(c.applied(*manager)) << "nothing before the purchase";
        ASSERT_TRUE(upgrader.Upgrade(Rows(*manager)[static_cast<std::size_t>(index)]));
        bought.push_back(index);
        const std::vector<UnlockBox*> boxes = Boxes(*manager);
        if (c.throughBox) {
            // Exactly one box also proves that a box opened in an earlier round is gone, because
            // the search covers the whole stage.
            ASSERT_EQ(boxes.size(), 1u) << "the bought table or employee stands in its box";
            EXPECT_FALSE(c.applied(*manager)) << "until the box is opened";
            boxes.front()->OnTouch();
        } else {
            EXPECT_TRUE(boxes.empty()) << "no box for this kind";
        }
        EXPECT_TRUE(c.applied(*manager));
        // The list keeps purchase order and ends as 0, 1, 2, 3, 4, 6, 7; row 5, employee_02, is
        // never bought here.
        EXPECT_EQ(upgrader.UpgradeIndexList(), bought);
        EXPECT_EQ(SaveManager::GetArray<int>(kUpgradesKey), bought) << "saved at the purchase";
        EXPECT_EQ(Observer::GetValue(ObserveType::UpgradeStore), static_cast<float>(bought.size()));
    }
    EXPECT_FALSE(EmployeeShown(*manager, "employee_02")) << "only the employee the row names";
}

// Leaving and re-entering the stage, and a new process, re-apply the bought upgrades at once and only once.
TEST_F(StageUpgradeManagerTest, EveryEntryReappliesTheBoughtUpgradesWithoutDoubling) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    std::vector<int> all;
    for (std::size_t i = 0; i < Rows(*manager).size(); ++i) {
        ASSERT_TRUE(manager->Upgrader().Upgrade(Rows(*manager)[i]));
        all.push_back(static_cast<int>(i));
    }
    // Boxes are opened only after the last purchase, so several stand at once, unlike in the test
    // above.
    for (UnlockBox* box : Boxes(*manager)) {
        box->OnTouch();
    }
    ExpectEveryKindAppliedOnce(*manager);

    // The same manager stays in use afterwards, so applying upgrades on top of old stats would
    // show here.
    ASSERT_TRUE(manager->ChangeStage(kStage));
    {
        SCOPED_TRACE("re-entered");
        EXPECT_TRUE(Boxes(*manager).empty()) << "saved upgrades show at once";
        ExpectEveryKindAppliedOnce(*manager);
        EXPECT_EQ(manager->Upgrader().UpgradeIndexList(), all);
        EXPECT_EQ(SaveManager::GetArray<int>(kUpgradesKey), all) << "the list is saved back, not appended to";
    }

    manager = Restart();
    ASSERT_NE(manager, nullptr);
    {
        SCOPED_TRACE("restarted");
        ExpectEveryKindAppliedOnce(*manager);
        EXPECT_EQ(manager->Upgrader().UpgradeIndexList(), all);
        EXPECT_EQ(SaveManager::GetArray<int>(kUpgradesKey), all);
    }
}

// A saved list that names an index the stage row no longer has (a shortened table) loses that entry only.
TEST_F(StageUpgradeManagerTest, ASavedIndexBeyondTheStagesListIsIgnored) {
    // Saved before Enter, because the list is read at entry. The bad index sits in the middle to
    // prove that the entry after it is still read, and 3 before 1 shows that the order is kept.
    SaveManager::SetArray(kUpgradesKey, std::vector<int>{3, 99, 1});
    engine::LogCapture capture;
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Saved stage upgrade 99 is not an upgrade of STAGE001003"));
    EXPECT_EQ(manager->Upgrader().UpgradeIndexList(), (std::vector<int>{3, 1}));
    EXPECT_EQ(SaveManager::GetArray<int>(kUpgradesKey), (std::vector<int>{3, 1}));
    EXPECT_TRUE(Near(manager->GetStatManager().GetProductStatData("coffee").IncreasePrice, 1.5f));
    EXPECT_TRUE(TableShown(*manager, "table_02"));
}

// A row of another stage has no index in this one: applied, it would be lost at the next entry, so it is refused.
TEST_F(StageUpgradeManagerTest, ARowOfAnotherStageIsRefused) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    Dataset::StageUpgradeData foreign;
    foreign.type = ShopUpgradeType::IncreaseProductPrice;
    foreign.customKey = "burger";
    foreign.values = {2.0f};
    foreign.priceText = "1";
    engine::LogCapture capture;
    EXPECT_FALSE(manager->Upgrader().Upgrade(foreign));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "is not an upgrade of STAGE001003"));
    EXPECT_TRUE(manager->Upgrader().UpgradeIndexList().empty());
    EXPECT_TRUE(Near(manager->GetStatManager().GetProductStatData("burger").IncreasePrice, 1.0f));
    // A refused row leaves no key at all, not even an empty array.
    EXPECT_FALSE(SaveManager::HasKey(kUpgradesKey));
}

TEST_F(StageUpgradeManagerTest, UpgradeImmediateAppliesWithoutSaving) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    const int index = FirstIndexOf(*manager, ShopUpgradeType::AddNewTable);
    ASSERT_TRUE(manager->Upgrader().UpgradeImmediate(Rows(*manager)[static_cast<std::size_t>(index)]));
    // No box is touched here: the table shows at once, where Upgrade would have put it in a box.
    EXPECT_TRUE(TableShown(*manager, "table_02"));
    EXPECT_EQ(manager->Upgrader().UpgradeIndexList(), std::vector<int>{index});
    EXPECT_FALSE(SaveManager::HasKey(kUpgradesKey));
}

TEST_F(StageUpgradeManagerTest, TheNextStageStartsWithoutShopUpgrades) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    // Row 0 is the employee_01 purchase, and its box stays unopened when the stage changes.
    ASSERT_TRUE(manager->Upgrader().Upgrade(Rows(*manager)[0]));
    ASSERT_TRUE(manager->ChangeNextStage());
    EXPECT_FALSE(SaveManager::HasKey(kUpgradesKey));
    EXPECT_TRUE(manager->Upgrader().UpgradeIndexList().empty());
    EXPECT_FALSE(EmployeeShown(*manager, "employee_01")) << "the next stage's employee waits for its own purchase";
}

} // namespace
