// Customers on the shipped self-pickup stage, served by its one employee: the whole visit from the queue to the
// order at the desk, the wait for stock, the pick-up tour past the product tables, the meal at a chair, the
// payment per unit and the walk out.

#include "engine/core/GameObject.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/GameFixture.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/characters/CustomerBase.h"
#include "stage/effects/PoolManager.h"
#include "stage/jobs/JobController.h"
#include "stage/jobs/JobState.h"
#include "stage/jobs/MakeProductInfiniteJob.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CashDeskSelfPickup.h"
#include "stage/structures/CraftingStation.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/ProductTable.h"
#include "stage/structures/UpgradeStation.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kStage = "STAGE002005";

class SelfPickupVisitTest : public testing_support::GameFixture {
protected:
    // The self-pickup stage with its burger station bought, so one crafting station is revealed.
    InGameManager* Enter() {
        SaveManager::SetInt(Const::Save::InGame::GetProductLevelKey(kStage, "burger"), 1);
        SaveManager::SetString(Const::Save::LastCompletedStageKey, kStage);
        LoadMain();
        InGameManager* manager = InGameManager::Instance();
        EXPECT_NE(manager, nullptr);
        if (manager != nullptr && manager->GetStage() != nullptr) {
            // The customers are taken by hand: the spawn loop would send others into the same queue.
            manager->GetStage()->StopSpawning();
        }
        return manager;
    }
    static StageMap& Map() { return *InGameManager::Instance()->GetStage()->Map(); }
    static CashDeskSelfPickup* Desk() {
        return Map().CashDesks().empty() ? nullptr : dynamic_cast<CashDeskSelfPickup*>(Map().CashDesks().front());
    }
    static int Units(const CustomerBase& customer) {
        int units = 0;
        for (const auto& [key, order] : customer.OrderDataByKey()) {
            units += order.Amount;
        }
        return units;
    }
};

// Each revealed crafting station of a self-pickup stage has exactly one endless make job, open or in work, and
// its units go onto the product tables with nobody ordering them.
TEST_F(SelfPickupVisitTest, ARevealedStationStocksTheTablesWithoutOrders) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    UpgradeStation* station = Map().GetUpgradeStation("burger");
    ASSERT_NE(station, nullptr);
    int revealed = 0;
    for (CraftingStation* crafting : station->CraftingStationList()) {
        revealed += crafting->IsUnlocked() ? 1 : 0;
    }
    ASSERT_EQ(revealed, 1);
    const auto stocked = [] {
        int units = 0;
        for (ProductTable* table : Map().ProductTables()) {
            units += table->GetStorageData("burger").Amount();
        }
        return units;
    };
    ASSERT_TRUE(StepUntil([&] { return stocked() >= 2; }, 60 * 60)) << "no unit was stocked";
    int endless = 0;
    for (const std::shared_ptr<JobState>& job : manager->GetJobController().AvailableJobList()) {
        endless += dynamic_cast<MakeProductInfiniteJob*>(job.get()) != nullptr ? 1 : 0;
    }
    EXPECT_LE(endless, revealed) << "one endless job per station, never a growing pile";
}

// Two customers queue at once. The first orders across the desk and, once its units lie on the tables and a
// chair is free, takes them table by table (paying each unit as it is taken), sits, eats and leaves. The second
// is served too: the employee, busy stocking the wanted product, must come back to take its order once the
// first stops waiting.
TEST_F(SelfPickupVisitTest, CustomersOrderPickUpEatPayAndLeave) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    CashDeskSelfPickup* desk = Desk();
    ASSERT_NE(desk, nullptr);
    PoolManager* pool = PoolManager::Current();
    ASSERT_NE(pool, nullptr);
    const int idleBefore = pool->AvailableCount(PoolType::Customer);
    const double balanceBefore = manager->CoinAmount();
    int payments = 0;
    manager->OnChangedCoin().Add([&] { ++payments; });

    std::vector<CustomerBase*> customers;
    for (int i = 0; i < 2; ++i) {
        customers.push_back(pool->GetNormalCustomer(Map().EnterPoint()));
        ASSERT_NE(customers.back(), nullptr);
    }
    Step();
    for (CustomerBase* customer : customers) {
        desk->OnStartWait(customer);
    }

    // Watched every frame: both customers move along at once.
    struct Seen {
        int orderedUnits = 0;
        bool orderedAcrossTheDesk = false;
        bool chairBeforeReservation = false;
        bool seatedAndServedBeforeFull = false;
        bool left = false;
    };
    std::vector<Seen> seen(customers.size());
    const auto watch = [&] {
        bool allLeft = true;
        for (size_t i = 0; i < customers.size(); ++i) {
            CustomerBase* customer = customers[i];
            Seen& mine = seen[i];
            if (mine.left) {
                continue;
            }
            if (!customer->GetGameObject()->ActiveSelf()) {
                mine.left = true;
                continue;
            }
            allLeft = false;
            if (customer->IsOrdered() && mine.orderedUnits == 0) {
                mine.orderedUnits = Units(*customer);
                mine.orderedAcrossTheDesk = customer->OrderProductCell() == desk->GetOrderProductCell();
                mine.chairBeforeReservation = customer->HasChair();
            }
            if (customer->IsOrdered() && customer->OrderDataByKey().empty() && customer->HasChair() &&
                !customer->IsWalking() && customer->Cell() == customer->Chair()->Cell() && !customer->IsFull()) {
                mine.seatedAndServedBeforeFull = true;
            }
        }
        return allLeft;
    };
    ASSERT_TRUE(StepUntil(watch, 60 * 240)) << "a customer never left";
    int orderedUnits = 0;
    for (size_t i = 0; i < customers.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "first customer" : "second customer");
        EXPECT_GE(seen[i].orderedUnits, 1) << "its order was never taken";
        EXPECT_TRUE(seen[i].orderedAcrossTheDesk);
        EXPECT_FALSE(seen[i].chairBeforeReservation) << "seated before its units were set aside";
        EXPECT_TRUE(seen[i].seatedAndServedBeforeFull) << "never sat down with every unit to eat";
        EXPECT_TRUE(customers[i]->IsFull());
        orderedUnits += seen[i].orderedUnits;
    }

    // One payment per table a customer takes from, and there are two tables.
    EXPECT_GE(payments, 2);
    EXPECT_LE(payments, 4);
    EXPECT_GT(manager->CoinAmount(), balanceBefore);
    EXPECT_EQ(pool->AvailableCount(PoolType::Customer), idleBefore) << "both back in the pool";
    EXPECT_TRUE(desk->WaitCustomerList().empty());
    EXPECT_EQ(desk->OrderSpotWaitingData(), nullptr);
    for (const auto& spot : desk->WaitingSpotDataList()) {
        EXPECT_FALSE(spot->HasCustomer());
    }
    for (ProductTable* table : Map().ProductTables()) {
        EXPECT_EQ(table->GetStorageData("burger").ReserveAmount, 0) << "units left promised to nobody";
    }
    for (CustomerTable* table : Map().CustomerTables()) {
        for (CustomerChair* chair : table->ChairList()) {
            EXPECT_TRUE(chair->IsEmpty()) << "a chair left taken";
        }
    }
    EXPECT_TRUE(manager->GetJobController().WaitingOrders().empty());
    EXPECT_GE(orderedUnits, 2);
}

} // namespace
