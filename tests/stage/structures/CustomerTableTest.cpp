/*
 * Checks how a customer table goes from hidden to shown and how it hands out its chairs. The first
 * two tests enter the first stage and unlock table_02 both ways: Unlock puts a box in front of the
 * table and waits for its tap, while UnlockImmediate shows the table with no box. Both then read
 * the map's tile state at the table's first model cell, because a shown table has to block the
 * grid. The chair tests follow occupancy through GetEmptyChair and the order spot through chairs
 * attached early and late.
 */
#include "stage/structures/CustomerTable.h"

#include "engine/core/GameObject.h"
#include "stage/map/LayoutFixture.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/StructureFixture.h"
#include "stage/structures/StructureLinks.h"
#include "stage/structures/UnlockBox.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Vector2Int;

// The first stage: table_01 is shown from the start, table_02 waits for its AddNewTable upgrade.
class CustomerTableTest : public stage_testing::StructureFixture {
protected:
    // Gives null when no table on the map has the key, so the callers assert on the result before
    // they use it.
    static CustomerTable* Table(const std::string& key) {
        for (CustomerTable* table : Map()->CustomerTables()) {
            if (table->Key() == key) {
                return table;
            }
        }
        return nullptr;
    }
    // The search starts at the stage's object, so a box is found without knowing which parent it
    // was put under.
    static std::vector<UnlockBox*> Boxes() {
        return InGameManager::Instance()->GetStage()->GetGameObject()->GetComponentsInChildren<UnlockBox>();
    }
};

TEST_F(CustomerTableTest, ALockedTableAndItsChairsStartHiddenAndShowWhenItsBoxIsOpened) {
    Enter();
    CustomerTable* open = Table("table_01");
    CustomerTable* locked = Table("table_02");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(open->IsAvailable());
    EXPECT_FALSE(locked->IsAvailable());
    for (const CustomerChair* chair : locked->ChairList()) {
        EXPECT_FALSE(chair->IsAvailable()) << "a hidden table's chairs are hidden with it";
    }
    // TileState::None marks a blocked cell. The cell is kept here so that the same one can be read
    // again after the box is opened.
    const Vector2Int footprint = locked->ModelCells().front();
    EXPECT_NE(Map()->TileStateByCell().at(footprint), TileState::None) << "a hidden table blocks nothing";

    std::vector<PoolType> effects;
    StructureLinks::playEffect = [&](PoolType effect, engine::Vector3) { effects.push_back(effect); };
    // With no box on the stage beforehand, the single box found after Unlock must be the one that
    // Unlock made.
    ASSERT_TRUE(Boxes().empty());
    locked->Unlock();
    const std::vector<UnlockBox*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->GetPoolType(), PoolType::UnlockBoxCustomerTable);
    EXPECT_EQ(boxes[0]->Priority(), locked->FirstModelSortingOrder()) << "the box draws where the table does";
    EXPECT_FALSE(locked->IsAvailable()) << "the table waits for its box";

    // The tap runs the reveal before it returns, so the table, its chairs and the grid are checked
    // with no frame in between.
    boxes[0]->OnTouch();
    EXPECT_TRUE(locked->IsAvailable());
    for (const CustomerChair* chair : locked->ChairList()) {
        EXPECT_TRUE(chair->IsAvailable());
    }
    EXPECT_EQ(Map()->TileStateByCell().at(footprint), TileState::None) << "the grid is rebuilt at once";
    EXPECT_EQ(effects, (std::vector<PoolType>{PoolType::UnlockBoxLarge}));
}

TEST_F(CustomerTableTest, ASavedUpgradeShowsTheTableAtOnce) {
    Enter();
    CustomerTable* locked = Table("table_02");
    ASSERT_NE(locked, nullptr);
    locked->UnlockImmediate();
    EXPECT_TRUE(locked->IsAvailable());
    EXPECT_TRUE(Boxes().empty()) << "no box for an upgrade bought earlier";
    EXPECT_EQ(Map()->TileStateByCell().at(locked->ModelCells().front()), TileState::None);
}

TEST_F(CustomerTableTest, TheFirstEmptyChairInListOrderIsHandedOut) {
    Enter();
    CustomerTable* table = Table("table_01");
    ASSERT_NE(table, nullptr);
    const std::vector<CustomerChair*> chairs = table->ChairList();
    ASSERT_EQ(table->ChairCount(), 2);
    // A null enter or exit means that nobody sits down or leaves in that step. A null empty means
    // that no chair is expected to be free.
    struct Step {
        const char* what;
        CustomerChair* enter;
        CustomerChair* exit;
        CustomerChair* empty;
    };
    // Occupancy carries over from row to row, so the order matters: chair 0 fills, then chair 1,
    // then chair 0 is freed. The last row expects chair 0 again, which shows that the search
    // follows the list and not the time a chair was freed.
    for (const Step& step :
         {Step{"all free", nullptr, nullptr, chairs[0]}, Step{"the first taken", chairs[0], nullptr, chairs[1]},
          Step{"both taken", chairs[1], nullptr, nullptr}, Step{"the first freed", nullptr, chairs[0], chairs[0]}}) {
        SCOPED_TRACE(step.what);
        if (step.enter != nullptr) {
            step.enter->EnterCustomer();
        }
        if (step.exit != nullptr) {
            step.exit->ExitCustomer();
        }
        EXPECT_EQ(table->GetEmptyChair(), step.empty);
        EXPECT_EQ(table->HasEmptyChair(), step.empty != nullptr);
    }
}

TEST_F(CustomerTableTest, TheOrderSpotReachesChairsAddedBeforeAndAfterIt) {
    // This map is built by hand from a small layout, without entering a stage, so the test has to
    // destroy it itself at the end.
    StageMap* map = engine::GameObject::Create("Map")->AddComponent<StageMap>();
    map->Generate(stage_testing::SmallLayout());
    CustomerTable* table = map->CustomerTables().front();
    // The spot is set while the table has its first two chairs. The third is attached afterwards
    // with SetChild, so the table must both pass the spot on to the chairs it has and give it to a
    // newcomer.
    table->SetTableSpotCell({2, 2});
    auto* late = dynamic_cast<CustomerChair*>(StructureBase::Create(
        stage_testing::Record(40, ObjectType::CustomerChair, {3, 4}, "1", {{3, 4}}), table->GetTransform()));
    ASSERT_NE(late, nullptr);
    table->SetChild(late);
    ASSERT_EQ(table->ChairCount(), 3);
    for (const CustomerChair* chair : table->ChairList()) {
        EXPECT_EQ(chair->TableSpotCell(), (Vector2Int{2, 2}));
    }
    engine::GameObject::DestroyImmediate(map->GetGameObject());
}

} // namespace
