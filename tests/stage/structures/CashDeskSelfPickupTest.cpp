// The self-pickup desk on the shipped self-pickup stage, with customers that do only what the desk tells them:
// reservations split over tables, the pick-up tour's order, the waiting spots and the stalled queue.

#include "stage/structures/CashDeskSelfPickup.h"

#include "engine/core/GameObject.h"
#include "stage/jobs/JobController.h"
#include "stage/jobs/ProductState.h"
#include "stage/map/LayoutFixture.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/FakeDeskCustomer.h"
#include "stage/structures/ProductTable.h"
#include "stage/structures/StructureFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vector2Int;
using stage_testing::FakeCustomer;
using ReserveList = CashDeskSelfPickup::ReserveList;

constexpr const char* kSelfPickupStage = "STAGE002005";
constexpr const char* kBurger = "burger";

// STAGE002005: the desk at (3, 5) with its queue down column 3 from (3, 4) and waiting spots at (1, 3), (1, 2),
// (1, 1); product tables A at (1, 8) and B at (4, 8), in that map order; nothing is unlocked, so no employee
// stocks the tables behind the test's back.
class CashDeskSelfPickupTest : public stage_testing::StructureFixture {
protected:
    CashDeskSelfPickup* Desk() {
        Enter(kSelfPickupStage);
        StageMap* map = Map();
        EXPECT_NE(map, nullptr);
        CashDeskSelfPickup* desk = map != nullptr && !map->CashDesks().empty()
                                       ? dynamic_cast<CashDeskSelfPickup*>(map->CashDesks().front())
                                       : nullptr;
        EXPECT_NE(desk, nullptr);
        return desk;
    }
    static ProductTable& Table(size_t index) { return *Map()->ProductTables().at(index); }
    static void Stock(ProductTable& table, int units, const std::string& key = kBurger) {
        for (int i = 0; i < units; ++i) {
            table.AddProduct(ProductState(key, 10));
        }
    }
    static int Reserved(ProductTable& table, const std::string& key = kBurger) {
        return table.GetStorageData(key).ReserveAmount;
    }
    static int Free(ProductTable& table, const std::string& key = kBurger) {
        return table.GetStorageData(key).Amount();
    }
    static std::vector<CustomerChair*> AllChairs() {
        std::vector<CustomerChair*> chairs;
        for (CustomerTable* table : Map()->CustomerTables()) {
            for (CustomerChair* chair : table->ChairList()) {
                chairs.push_back(chair);
            }
        }
        return chairs;
    }
    static void TakeEveryChair() {
        for (CustomerChair* chair : AllChairs()) {
            chair->EnterCustomer();
        }
    }
    // The customer joins the queue, walks to the head, orders there and has its order taken.
    static void OrderAtHead(CashDeskSelfPickup& desk, FakeCustomer& customer, int units) {
        customer.wanted = {{kBurger, units}};
        desk.OnStartWait(&customer);
        customer.Arrive();
        customer.EndOrder();
    }
    static CashDeskSelfPickup::WaitingSpotData& Spot(CashDeskSelfPickup& desk, size_t index) {
        return *desk.WaitingSpotDataList().at(index);
    }
};

// 3 units with 2 free on A and 4 on B: 2 are reserved on A and 1 on B, and nothing more; the tour goes to the
// nearer table B first and takes exactly the reserved units, so the tables end with 0 and 3 free and nothing
// promised. A wrong split leaves units promised to nobody, and the shelves fill up for good.
TEST_F(CashDeskSelfPickupTest, AnOrderIsReservedAcrossTablesInMapOrderAndPickedUpNearestFirst) {
    CashDeskSelfPickup* desk = Desk();
    ASSERT_NE(desk, nullptr);
    ProductTable& a = Table(0);
    ProductTable& b = Table(1);
    Stock(a, 2);
    Stock(b, 4);
    FakeCustomer customer;
    customer.cell = desk->PathList().front();
    customer.wanted = {{kBurger, 3}};
    CashDeskSelfPickup::WaitingSpotData& spot = Spot(*desk, 0);
    spot.EnterCustomer(&customer);
    desk->RefreshEmptyChairCache();

    ASSERT_TRUE(spot.IsEnoughProducts());
    ASSERT_TRUE(spot.CanEnter());
    EXPECT_EQ(Reserved(a), 2);
    EXPECT_EQ(Reserved(b), 1);
    EXPECT_EQ(Free(a), 0);
    EXPECT_EQ(Free(b), 3);
    ASSERT_TRUE(spot.reserveListByProductTable.has_value());
    const ReserveList& reserved = *spot.reserveListByProductTable;
    ASSERT_EQ(reserved.size(), 2u);
    EXPECT_EQ(reserved[0].first.Get(), &a);
    ASSERT_EQ(reserved[0].second.size(), 1u);
    EXPECT_EQ(reserved[0].second[0].Amount, 2);
    EXPECT_EQ(reserved[1].first.Get(), &b);
    ASSERT_EQ(reserved[1].second.size(), 1u);
    EXPECT_EQ(reserved[1].second[0].Amount, 1);
    CustomerChair* held = spot.emptyChair.Get();
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->IsEmpty()) << "a held chair is taken, so no one else is sent to it";

    spot.EndExit();
    EXPECT_FALSE(spot.HasCustomer()) << "the spot is free as soon as the tour starts";
    ASSERT_FALSE(customer.moves.empty());
    EXPECT_EQ(customer.moves.back(), b.ReceiveCell()) << "B, at sqrt 17, before A, at sqrt 20";
    customer.Arrive();
    EXPECT_EQ(customer.received.size(), 1u);
    EXPECT_EQ(customer.moves.back(), a.ReceiveCell());
    customer.Arrive();
    EXPECT_EQ(customer.received.size(), 3u);
    EXPECT_EQ(customer.chair, held) << "after the last table the customer sits on the held chair";
    EXPECT_EQ(Reserved(a) + Reserved(b), 0);
    EXPECT_EQ(Free(a), 0);
    EXPECT_EQ(Free(b), 3);
}

// Not enough free units: nothing is reserved and the customer keeps waiting. Enough units but no chair: the units
// stay reserved while it waits, and are not reserved a second time on the next try.
TEST_F(CashDeskSelfPickupTest, ShortStockReservesNothingAndAMissingChairKeepsTheReservation) {
    CashDeskSelfPickup* desk = Desk();
    ASSERT_NE(desk, nullptr);
    Stock(Table(0), 1);
    FakeCustomer customer;
    customer.wanted = {{kBurger, 2}};
    CashDeskSelfPickup::WaitingSpotData& spot = Spot(*desk, 0);
    spot.EnterCustomer(&customer);
    EXPECT_FALSE(spot.CanEnter());
    EXPECT_EQ(Reserved(Table(0)), 0);
    EXPECT_FALSE(spot.reserveListByProductTable.has_value());

    Stock(Table(1), 1);
    TakeEveryChair();
    desk->RefreshEmptyChairCache();
    EXPECT_FALSE(spot.CanEnter());
    EXPECT_FALSE(spot.CanEnter());
    EXPECT_EQ(Reserved(Table(0)) + Reserved(Table(1)), 2) << "reserved once, kept while no chair is free";
}

// Tables at equal distance are visited in the reservation's order; a nearer one goes first whatever that order.
TEST_F(CashDeskSelfPickupTest, TheTourVisitsTheNearestTableFirstAndTiesInReservationOrder) {
    CashDeskSelfPickup* desk = Desk();
    ASSERT_NE(desk, nullptr);
    // A second table mirrored about x = 4 from table A (1, 8), so a customer on x = 4 is as far from both.
    auto* c = dynamic_cast<ProductTable*>(StructureBase::Create(
        stage_testing::Record(90, ObjectType::ProductTable, {7, 8}, "", {{7, 8}}), Map()->GetTransform()));
    ASSERT_NE(c, nullptr);
    c->SetReceiveCell({7, 7});
    ProductTable& a = Table(0);
    struct Case {
        const char* name;
        Vector2Int from;
        bool cFirstInReservation;
        bool expectCFirst;
    };
    const Case cases[] = {
        {"a tie keeps the reservation's order (C, A)", {4, 4}, true, true},
        {"a tie keeps the reservation's order (A, C)", {4, 4}, false, false},
        {"the nearer table first, whatever the order", {2, 4}, true, false},
        {"the nearer table first, the other way", {6, 4}, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Stock(a, 1);
        Stock(*c, 1);
        a.Reserve(kBurger, 1);
        c->Reserve(kBurger, 1);
        FakeCustomer customer;
        customer.cell = test.from;
        customer.wanted = {{kBurger, 2}};
        CashDeskSelfPickup::WaitingSpotData& spot = Spot(*desk, 0);
        spot.EnterCustomer(&customer);
        ReserveList order;
        order.emplace_back(engine::Ref<ProductTable>(test.cFirstInReservation ? c : &a),
                           std::vector<CashDeskSelfPickup::ReserveData>{{kBurger, 1}});
        order.emplace_back(engine::Ref<ProductTable>(test.cFirstInReservation ? &a : c),
                           std::vector<CashDeskSelfPickup::ReserveData>{{kBurger, 1}});
        spot.reserveListByProductTable = order;
        spot.emptyChair = AllChairs().front();
        spot.EndExit();
        ASSERT_FALSE(customer.moves.empty());
        EXPECT_EQ(customer.moves.front(), test.expectCFirst ? c->ReceiveCell() : a.ReceiveCell());
        customer.Arrive();
        customer.Arrive();
        EXPECT_EQ(customer.received.size(), 2u);
        EXPECT_EQ(Reserved(a) + Reserved(*c), 0);
    }
}

// Stocked and with a chair free when the order is taken, the customer goes on its tour straight from the queue
// head; no waiting spot is used, and the next customer moves up at once.
TEST_F(CashDeskSelfPickupTest, AStockedOrderGoesOnTheTourFromTheHeadWithoutASpot) {
    CashDeskSelfPickup* desk = Desk();
    ASSERT_NE(desk, nullptr);
    Stock(Table(0), 2);
    FakeCustomer first;
    FakeCustomer second;
    OrderAtHead(*desk, first, 2);
    desk->OnStartWait(&second);
    EXPECT_EQ(desk->OrderSpotWaitingData(), nullptr);
    for (const auto& spot : desk->WaitingSpotDataList()) {
        EXPECT_FALSE(spot->HasCustomer());
    }
    EXPECT_EQ(first.moves.back(), Table(0).ReceiveCell());
    EXPECT_EQ(desk->WaitCustomerList().size(), 1u);
    EXPECT_EQ(second.moves.back(), desk->PathList().front()) << "the queue moved on";
}

// With every waiting spot taken, the next ordered customer keeps the head and the queue behind it does not
// advance. Once a spot frees, the head goes to it (that spot moves to the end of the list), and at the next pass
// walks there and the queue moves on.
TEST_F(CashDeskSelfPickupTest, TheQueueStallsWhileEverySpotIsTakenAndMovesOnceOneFrees) {
    CashDeskSelfPickup* desk = Desk();
    ASSERT_NE(desk, nullptr);
    std::vector<std::unique_ptr<FakeCustomer>> waiting;
    for (size_t i = 0; i < desk->WaitingSpotDataList().size(); ++i) {
        waiting.push_back(std::make_unique<FakeCustomer>());
        waiting.back()->wanted = {{kBurger, 5}};
        waiting.back()->cell = Spot(*desk, i).Cell;
        Spot(*desk, i).EnterCustomer(waiting.back().get());
    }
    const Vector2Int firstSpotCell = Spot(*desk, 0).Cell;
    FakeCustomer head;
    FakeCustomer behind;
    OrderAtHead(*desk, head, 1);
    desk->OnStartWait(&behind);
    const size_t behindMoves = behind.moves.size();

    desk->RetryWaitingCustomers();
    desk->RetryWaitingCustomers();
    ASSERT_NE(desk->OrderSpotWaitingData(), nullptr);
    EXPECT_EQ(desk->OrderSpotWaitingData()->Customer(), &head) << "the ordered customer keeps the head";
    EXPECT_EQ(desk->WaitCustomerList().size(), 2u);
    EXPECT_EQ(behind.moves.size(), behindMoves) << "the queue behind it does not advance";
    EXPECT_EQ(head.cell, desk->PathList().front());

    // The first spot's customer leaves (gone from the shop): its spot frees.
    waiting.front()->Vanish();
    desk->RetryWaitingCustomers();
    EXPECT_EQ(desk->OrderSpotWaitingData(), nullptr);
    EXPECT_EQ(desk->WaitingSpotDataList().back()->Customer(), &head) << "the spot that took it moves to the end";
    EXPECT_EQ(desk->WaitingSpotDataList().back()->Cell, firstSpotCell);

    desk->RetryWaitingCustomers();
    EXPECT_EQ(head.moves.back(), firstSpotCell);
    EXPECT_TRUE(desk->WaitingSpotDataList().back()->isPlaceCustomer);
    EXPECT_EQ(desk->WaitCustomerList().size(), 1u);
    EXPECT_EQ(behind.moves.back(), desk->PathList().front()) << "the queue moved on once the head left it";
    head.Arrive();
    EXPECT_EQ(head.facing, desk->WaitingSpotDataList().back()->Facing);
}

// The head reserves its units, finds no chair, and is handed to a free waiting spot: the head record goes, and
// the units it reserved must go back to the tables. Kept, they would be promised to no one for the rest of the
// stage, and the spot could not reserve them again.
TEST_F(CashDeskSelfPickupTest, AHeadHandedToASpotGivesItsReservedUnitsBack) {
    CashDeskSelfPickup* desk = Desk();
    ASSERT_NE(desk, nullptr);
    Stock(Table(0), 2);
    TakeEveryChair();
    desk->RefreshEmptyChairCache();
    FakeCustomer head;
    OrderAtHead(*desk, head, 2);

    EXPECT_EQ(desk->OrderSpotWaitingData(), nullptr);
    ASSERT_EQ(desk->WaitingSpotDataList().back()->Customer(), &head);
    EXPECT_EQ(Reserved(Table(0)), 0) << "units reserved at the head were left promised";
    EXPECT_EQ(Free(Table(0)), 2);

    // A chair frees: the spot reserves the same units again and goes on its tour.
    AllChairs().front()->ExitCustomer();
    desk->RetryWaitingCustomers();
    EXPECT_EQ(head.moves.back(), Table(0).ReceiveCell());
    EXPECT_EQ(Reserved(Table(0)), 2);
    head.Arrive();
    EXPECT_EQ(head.received.size(), 2u);
    EXPECT_EQ(Reserved(Table(0)), 0);
    EXPECT_EQ(head.chair, AllChairs().front());
}

// The chair cache: at most one chair per shown table, refilled only when empty; a cached chair taken meanwhile is
// skipped.
TEST_F(CashDeskSelfPickupTest, TheChairCacheHoldsOneChairPerShownTable) {
    CashDeskSelfPickup* desk = Desk();
    ASSERT_NE(desk, nullptr);
    int shownTables = 0;
    for (CustomerTable* table : Map()->CustomerTables()) {
        shownTables += table->IsAvailable() && table->GetEmptyChair() != nullptr ? 1 : 0;
    }
    desk->RefreshEmptyChairCache();
    ASSERT_EQ(static_cast<int>(desk->EmptyChairCacheList().size()), shownTables);
    ASSERT_GE(shownTables, 1);
    desk->EmptyChairCacheList().front()->EnterCustomer();
    int handedOut = 0;
    while (CustomerChair* chair = desk->GetEmptyChair()) {
        EXPECT_TRUE(chair->IsEmpty());
        chair->EnterCustomer();
        ++handedOut;
    }
    EXPECT_EQ(handedOut, shownTables - 1) << "the chair taken after caching was handed out";
}

} // namespace
