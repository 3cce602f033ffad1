/*
 * Drives a cash desk through its whole queue with scripted customers, whose steps (Arrive,
 * EndOrder, EndEat, Vanish) the tests trigger by hand, so the desk's answer to each step can be
 * checked on its own. A customer joins through OnStartWait and is sent to the queue cell matching
 * its place; at the head it orders once a chair is held for it, and its leaving moves those behind
 * up by one cell. The checks compare the desk's queue and path lists with the moves and orders the
 * customers recorded. Most tests start from the loaded first stage, while the one without tables
 * generates its own map.
 */
#include "stage/structures/CashDesk.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "stage/map/LayoutFixture.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/FakeDeskCustomer.h"
#include "stage/structures/StructureFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

using engine::Vector2Int;

using stage_testing::FakeCustomer;

// The first stage: a desk at (3, 5) with the queue (3, 4), (3, 3), (3, 2), (3, 1); table_01 with two chairs is
// shown, table_02 waits for its upgrade.
class CashDeskTest : public stage_testing::StructureFixture {
protected:
    // Loads the stage itself, so it has to run before anything that reads Map(). The checks here
    // are EXPECT because gtest's ASSERT macros can't be used in a function that returns a value; a
    // failure therefore yields null, and callers stop on it with ASSERT_NE.
    CashDesk* Desk() {
        Enter();
        StageMap* map = Map();
        EXPECT_NE(map, nullptr);
        EXPECT_EQ(map != nullptr ? map->CashDesks().size() : 0u, 1u);
        return map != nullptr && !map->CashDesks().empty() ? map->CashDesks().front() : nullptr;
    }
    // Each customer sits behind a unique_ptr, so its address stays the same when the vector grows.
    // The desk is handed raw pointers, so the returned vector has to live as long as the desk may
    // still use them.
    std::vector<std::unique_ptr<FakeCustomer>> Customers(int count) {
        std::vector<std::unique_ptr<FakeCustomer>> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(std::make_unique<FakeCustomer>());
        }
        return out;
    }
    // Collects chairs without asking whether their table is shown, so a test that occupies the
    // whole list leaves no chair free on any table of the map.
    static std::vector<CustomerChair*> AllChairs() {
        std::vector<CustomerChair*> chairs;
        for (CustomerTable* table : Map()->CustomerTables()) {
            for (CustomerChair* chair : table->ChairList()) {
                chairs.push_back(chair);
            }
        }
        return chairs;
    }
};

// The order cell is the head mirrored through the desk, desk + (desk - head): desk (5, 5) with
// head (5, 4) gives (5, 6). There is one case for each side of the desk, and the last expects (-1,
// 7), so a negative coordinate is passed through, not clamped.
TEST_F(CashDeskTest, TheOrderCellLiesAcrossTheDeskFromTheQueueHead) {
    Enter();
    struct Case {
        Vector2Int desk;
        Vector2Int head;
        Vector2Int order;
    };
    for (const Case& c : {Case{{5, 5}, {5, 4}, {5, 6}}, Case{{2, 3}, {1, 3}, {3, 3}}, Case{{4, 1}, {4, 2}, {4, 0}},
                          Case{{0, 7}, {1, 7}, {-1, 7}}}) {
        SCOPED_TRACE(testing::Message() << "desk (" << c.desk.x << ", " << c.desk.y << ")");
        // Created straight from a record and without path cells, so the empty queue can be checked
        // first and the head is then chosen by the case.
        CashDesk* desk = dynamic_cast<CashDesk*>(StructureBase::Create(
            stage_testing::Record(90, ObjectType::CashDesk, c.desk, "", {c.desk}), Map()->GetTransform()));
        ASSERT_NE(desk, nullptr);
        EXPECT_EQ(desk->GetOrderProductCell(), c.desk) << "no queue yet: the desk's own cell, never garbage";
        desk->AddPathCell(c.head);
        // A second cell one step further out, here (5, 3) in the first case. Mirroring this one
        // instead of the head would give (5, 7), so the case tells the two apart.
        desk->AddPathCell(c.head + (c.head - c.desk));
        EXPECT_EQ(desk->GetOrderProductCell(), c.order) << "the head is the first queue cell, not the last";
        engine::GameObject::DestroyImmediate(desk->GetGameObject());
    }
    CashDesk* shipped = Map()->CashDesks().front();
    EXPECT_EQ(shipped->GetOrderProductCell(), (Vector2Int{3, 6}));
}

// Six customers cover the three ways a place is settled: four fill the cells, the fifth is refused
// and then admitted after a regular leave, and the sixth gets in because a vanished customer no
// longer counts.
TEST_F(CashDeskTest, AFullQueueTakesTheNextCustomerOnlyAfterOneHasLeft) {
    CashDesk* desk = Desk();
    ASSERT_NE(desk, nullptr);
    ASSERT_EQ(desk->PathList().size(), 4u);
    auto customers = Customers(6);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(desk->CanWait());
        desk->OnStartWait(customers[i].get());
        EXPECT_EQ(customers[i]->moves, (std::vector<Vector2Int>{desk->PathList()[i]})) << "to its own queue cell";
    }
    EXPECT_FALSE(desk->CanWait());
    // Opened after the four accepted joins, so the error it finds belongs to the refused fifth
    // one.
    engine::LogCapture capture;
    desk->OnStartWait(customers[4].get());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "the queue is full"));
    EXPECT_TRUE(customers[4]->moves.empty()) << "a fifth customer has no cell to walk to";
    EXPECT_EQ(desk->WaitCustomerList().size(), 4u);

    // Leaving from the middle shifts just the customers behind: those at cells 2 and 3 go to 1 and
    // 2, which frees cell 3 for the fifth customer.
    desk->OnEndWait(customers[1].get());
    EXPECT_TRUE(desk->CanWait());
    EXPECT_EQ(customers[0]->moves.size(), 1u) << "the customer ahead keeps its cell";
    EXPECT_EQ(customers[2]->moves.back(), desk->PathList()[1]);
    EXPECT_EQ(customers[3]->moves.back(), desk->PathList()[2]);
    desk->OnStartWait(customers[4].get());
    EXPECT_EQ(customers[4]->moves, (std::vector<Vector2Int>{desk->PathList()[3]}));
    EXPECT_FALSE(desk->CanWait());

    // A customer whose object went away (the stage was left, a pool took it back) must not keep its place.
    customers[2]->Vanish();
    // No OnEndWait was called for the vanished customer, so the desk has to drop it by itself.
    // Customers 0, 3 and 4 remain, and the next one to join becomes the fourth.
    EXPECT_TRUE(desk->CanWait());
    desk->OnStartWait(customers[5].get());
    EXPECT_EQ(desk->WaitCustomerList().size(), 4u);
    EXPECT_EQ(customers[5]->moves.back(), desk->PathList()[3]) << "joins behind the live customers";
}

TEST_F(CashDeskTest, WhenTheHeadLeavesTheQueueMovesUpAndOnlyTheNewHeadOrders) {
    CashDesk* desk = Desk();
    ASSERT_NE(desk, nullptr);
    auto customers = Customers(3);
    for (auto& customer : customers) {
        desk->OnStartWait(customer.get());
    }
    // The two behind arrive before the head does, which shows that arriving at a queue cell is not
    // enough to order.
    customers[1]->Arrive();
    customers[2]->Arrive();
    EXPECT_TRUE(customers[1]->orders.empty() && customers[2]->orders.empty()) << "only the head orders";

    FakeCustomer& head = *customers[0];
    head.Arrive();
    EXPECT_EQ(head.facing, Direction::Back) << "faces the order cell across the desk";
    ASSERT_EQ(head.orders, (std::vector<Vector2Int>{{3, 6}})) << "a free chair: it orders at once";
    EXPECT_EQ(desk->WaitCustomerList().size(), 3u) << "it stays in the queue until its order is taken";

    // Ending the order seats the head and takes it out of the queue within the same call, so the
    // moves of the others can be checked straight away.
    head.EndOrder();
    ASSERT_NE(head.chair, nullptr) << "sits down once the order is taken";
    EXPECT_FALSE(head.chair->IsEmpty());
    EXPECT_EQ(desk->WaitCustomerList().size(), 2u);
    EXPECT_EQ(customers[1]->moves.back(), desk->PathList()[0]);
    EXPECT_EQ(customers[2]->moves.back(), desk->PathList()[1]);

    customers[2]->Arrive();
    EXPECT_TRUE(customers[2]->orders.empty()) << "the second cell is no head";
    customers[1]->Arrive();
    EXPECT_EQ(customers[1]->orders.size(), 1u) << "the new head orders on arrival";
    EXPECT_NE(customers[1]->chair, head.chair);
}

// Follows the path where ordering depends on a chair being freed. Both customers wait at once, so
// each ExitCustomer must wake exactly one of them, in the order in which they began to wait.
TEST_F(CashDeskTest, WithEveryChairTakenTheHeadWaitsAndEachFreedChairGoesToOneCustomer) {
    CashDesk* desk = Desk();
    ASSERT_NE(desk, nullptr);
    const std::vector<CustomerChair*> chairs = AllChairs();
    ASSERT_GE(chairs.size(), 2u);
    for (CustomerChair* chair : chairs) {
        chair->EnterCustomer();
    }
    auto customers = Customers(2);
    FakeCustomer& head = *customers[0];
    desk->OnStartWait(&head);
    head.Arrive();
    EXPECT_TRUE(head.orders.empty()) << "no chair: the head waits at the desk without ordering";
    // A second customer waiting for a chair at the same time, as the head of another desk would.
    desk->EnterTable(customers[1].get());
    EXPECT_TRUE(customers[1]->orders.empty());

    // The announcement, the choice of a customer and the taking of the chair all happen inside
    // this call. The chair is thus occupied again on return, before the head has finished ordering
    // or sat down.
    chairs[0]->ExitCustomer();
    EXPECT_EQ(head.orders.size(), 1u) << "the freed chair lets the head order";
    EXPECT_TRUE(customers[1]->orders.empty()) << "one freed chair serves one waiting customer";
    EXPECT_FALSE(chairs[0]->IsEmpty()) << "held from the moment it is chosen";

    chairs[1]->ExitCustomer();
    EXPECT_EQ(customers[1]->orders.size(), 1u) << "the next freed chair goes to the other one";
    EXPECT_FALSE(chairs[1]->IsEmpty());

    head.EndOrder();
    customers[1]->EndOrder();
    EXPECT_EQ(head.chair, chairs[0]);
    EXPECT_EQ(customers[1]->chair, chairs[1]);
    // Nobody waits any more, so this chair must stay empty. A handler left over from the earlier
    // wait would show up as a second order or a retaken chair.
    chairs[0]->ExitCustomer();
    EXPECT_EQ(head.orders.size(), 1u) << "a handler runs at most once";
    EXPECT_TRUE(chairs[0]->IsEmpty());
}

TEST_F(CashDeskTest, WithoutTablesTheHeadOrdersAtTheDeskAndTheQueueMovesWhenItHasEaten) {
    StageMapData data = stage_testing::SmallLayout();
    // Chairs and order spots go together with the tables, so the generated map offers no seat.
    // This has to happen before Generate, which builds the structures from these records.
    std::erase_if(data.structureDatas, [](const EditorStructureData& r) {
        return r.type == ObjectType::CustomerTable || r.type == ObjectType::CustomerChair ||
               r.type == ObjectType::CustomerTableOrderSpot;
    });
    StageMap* map = engine::GameObject::Create("Map")->AddComponent<StageMap>();
    map->Generate(data);
    ASSERT_TRUE(map->CustomerTables().empty());
    CashDesk* desk = map->CashDesks().front();
    auto customers = Customers(2);
    desk->OnStartWait(customers[0].get());
    desk->OnStartWait(customers[1].get());
    customers[0]->Arrive();
    // The head stands at (1, 1) and the order cell is (1, 3), the same mirroring across the desk
    // as with tables.
    EXPECT_EQ(customers[0]->orders, (std::vector<Vector2Int>{{1, 3}}));
    customers[0]->EndOrder();
    EXPECT_EQ(desk->WaitCustomerList().size(), 2u) << "a taken order is not the end here";
    // With no seat to move to, the customer keeps the head while it eats, so the end of the meal
    // is what releases the queue.
    customers[0]->EndEat();
    EXPECT_EQ(desk->WaitCustomerList().size(), 1u);
    EXPECT_EQ(customers[1]->moves.back(), (Vector2Int{1, 1}));
    customers[1]->Arrive();
    EXPECT_EQ(customers[1]->orders.size(), 1u);
    // This map was made by the test and not through Enter, so the test removes it, while the
    // customers its desk points to still exist.
    engine::GameObject::DestroyImmediate(map->GetGameObject());
}

} // namespace
