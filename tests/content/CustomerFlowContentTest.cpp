#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/GameFixture.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CashDesk.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/UpgradeStation.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

// The first stage a player sees, as the spawn loop will meet it: customers must come steadily from the moment the
// first station opens, and the shop must have room to queue, sit and be served. A table edit that stalls the first
// stage (a spawn delay of a minute, a desk without room, no shown chair) fails here rather than in a play test.
namespace {

using Dataset::ConstInfoGameData;
using Dataset::ConstInfoKey;

// The longest wait between two spawn passes that still reads as a steady stream in the first minutes.
constexpr float kSteadyGap = 4.0f;

class CustomerFlowContentTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        LoadMain();
        manager = InGameManager::Instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->StageData(), nullptr);
        ASSERT_EQ(manager->StageData()->key, Dataset::StageInfoGameData::All().front().key)
            << "a fresh install plays the first stage";
    }
    StageMap& Map() const { return *manager->GetStage()->Map(); }

    InGameManager* manager = nullptr;
};

TEST_F(CustomerFlowContentTest, CustomersArriveEveryFewSecondsWhileThereIsRoom) {
    const float base = ConstInfoGameData::GetValue(ConstInfoKey::CustomerSpawnDelayBase);
    const float deskGap = ConstInfoGameData::GetValue(ConstInfoKey::CustomerSpawnDelayCashDesk);
    EXPECT_GE(base, 0.0f);
    EXPECT_LE(base + 1.5f, kSteadyGap) << "a pass waits 0.5 to 1.5 s plus the base";
    EXPECT_GT(deskGap, 0.0f);
    // A desk pass must be over before the next pass starts, or passes overlap and the desks fill in bursts.
    const auto desks = static_cast<float>(Map().CashDesks().size());
    EXPECT_LT((desks - 1) * deskGap, base + 0.5f);

    const float normalShare = ConstInfoGameData::GetValue(ConstInfoKey::CustomerSpecialSpawnWeight);
    EXPECT_GE(normalShare, 0.5f) << "most customers are everyday ones";
    EXPECT_LE(normalShare, 1.0f);
    const float promotionShare = ConstInfoGameData::GetValue(ConstInfoKey::PromotionWeight);
    EXPECT_GT(promotionShare, 0.0f);
    EXPECT_LT(promotionShare, 1.0f) << "other products still sell during a promotion";
}

TEST_F(CustomerFlowContentTest, TheFirstStageHasRoomToQueueSitAndBeServed) {
    ASSERT_FALSE(Map().CashDesks().empty()) << "customers come in through a desk";
    for (const CashDesk* desk : Map().CashDesks()) {
        EXPECT_GE(desk->PathList().size(), 2u) << "a queue of one stalls as soon as the head waits for a chair";
    }
    int shownChairs = 0;
    for (const CustomerTable* table : Map().CustomerTables()) {
        shownChairs += table->IsAvailable() ? table->ChairCount() : 0;
    }
    EXPECT_GE(shownChairs, 2) << "chairs shown before any shop upgrade";
    const auto employees = Map().Employees();
    EXPECT_TRUE(std::any_of(employees.begin(), employees.end(), [](const EmployeeBase* employee) {
        return employee->IsAvailable();
    })) << "someone takes the orders from the start";

    // The first product opens with the entry's balance, and its station is on the floor.
    const Dataset::StageProductData& first = manager->StageData()->productDatas.front();
    EXPECT_LE(first.UnlockPrice(), manager->CoinAmount());
    EXPECT_NE(Map().GetUpgradeStation(first.key), nullptr);
    for (const Dataset::StageProductData& product : manager->StageData()->productDatas) {
        EXPECT_GT(product.weight, 0) << product.key << " would never be ordered";
    }
    const std::vector<std::int32_t>& counts = manager->StageData()->productOrderCountWeights;
    ASSERT_FALSE(counts.empty());
    EXPECT_GT(counts.front(), 0) << "single-unit orders are the common ones";
    EXPECT_TRUE(std::is_sorted(counts.rbegin(), counts.rend())) << "larger orders are rarer";
}

} // namespace
