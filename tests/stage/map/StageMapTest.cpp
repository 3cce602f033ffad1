/*
 * Builds a stage map from a small shared layout and checks what generation leaves behind: cell
 * states, map bounds, linked structures and tile layers. Each test takes SmallLayout, in places
 * edited first, hands it to Build and reads the result through the map's getters. The expected
 * numbers rest on that layout, whose floor is 8 by 6 cells with x from 0 to 7 and y from 0 to 5,
 * so a change to it moves expectations in several tests at once. One test also hides and shows
 * structures to see the grid and the path cache follow.
 */
#include "stage/map/StageMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "foundation/util/CoordinateUtil.h"
#include "foundation/util/RectArea.h"
#include "game/GameFixture.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/map/LayoutFixture.h"
#include "stage/pathfinding/PathFinder.h"
#include "stage/structures/CashDesk.h"
#include "stage/structures/CashDeskSelfPickup.h"
#include "stage/structures/CraftingStation.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/ProductTable.h"
#include "stage/structures/UpgradeStation.h"
#include "stage/structures/WanderingStore.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using engine::Vector2Int;
using stage_testing::SmallLayout;

class StageMapTest : public testing_support::GameFixture {
protected:
    // Runs Generate only, so a test that also needs Init has to call it afterwards, as the hiding
    // test does. The component lives on the created game object and the tests merely borrow the
    // pointer.
    StageMap* Build(const StageMapData& data) {
        StageMap* map = engine::GameObject::Create("Map")->AddComponent<StageMap>();
        map->Generate(data);
        return map;
    }
    // An empty optional means the map has no entry for the cell. That differs from
    // TileState::None, which is an entry that says blocked, and comparing optionals keeps the two
    // apart.
    static std::optional<TileState> At(const StageMap& map, Vector2Int cell) { return map.GetTileState(cell); }
};

// One row of the table below. A state of nullopt expects that the cell has no entry at all.
struct CellCase {
    const char* what;
    Vector2Int cell;
    std::optional<TileState> state;
};

TEST_F(StageMapTest, TileStatesAfterGeneration) {
    StageMap* map = Build(SmallLayout());
    // Order cells mirror the queue head across the desk: the desk at (1, 2) with its head at (1,
    // 1) gets (1, 3), and the self-pickup desk at (3, 1) with its head at (3, 0) gets (3, 2). Rows
    // that expect Default on a spot, serve, receive or enter cell matter as much as the blocked
    // ones, because they show that generation leaves those cells open to walk through.
    const std::vector<CellCase> cases{
        {"plain floor", {2, 2}, TileState::Default},
        {"an enter point keeps its floor", {0, 0}, TileState::Default},
        {"the exit point keeps its floor", {7, 0}, TileState::Default},
        {"a table's footprint is blocked", {4, 3}, TileState::None},
        {"both cells of it", {5, 3}, TileState::None},
        {"a chair of a shown table ends routes only", {3, 3}, TileState::Reachable},
        {"the other chair", {6, 3}, TileState::Reachable},
        {"the table's order spot is not written", {4, 4}, TileState::Default},
        {"a desk is blocked", {1, 2}, TileState::None},
        {"its queue head ends routes only", {1, 1}, TileState::Reachable},
        {"the queue behind the head keeps its floor", {1, 0}, TileState::Default},
        {"the order cell across the desk from the head", {1, 3}, TileState::Reachable},
        {"an upgrade station is blocked", {0, 5}, TileState::None},
        {"the crafting station of a locked station is hidden", {1, 5}, TileState::Default},
        {"the crafting station's enter cell keeps its floor", {1, 4}, TileState::Default},
        {"a decoration is blocked", {7, 5}, TileState::None},
        {"a footprint off the floor becomes a blocked defined cell", {8, 5}, TileState::None},
        {"a product table is blocked", {5, 1}, TileState::None},
        {"its serve cell keeps its floor", {5, 2}, TileState::Default},
        {"its receive cell keeps its floor", {6, 1}, TileState::Default},
        {"the wandering store blocks its anchor cell", {7, 2}, TileState::None},
        {"a self-pickup desk is blocked", {3, 1}, TileState::None},
        {"its queue head", {3, 0}, TileState::Reachable},
        {"its order cell", {3, 2}, TileState::Reachable},
        {"a waiting spot is walked through and ends routes", {4, 1}, TileState::Walkable | TileState::Reachable},
        {"an employee's cell keeps its floor", {2, 4}, TileState::Default},
        {"off the map", {9, 9}, std::nullopt},
    };
    for (const CellCase& c : cases) {
        // Every row fails on the same source line, so the trace text is what tells the rows apart.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(At(*map, c.cell), c.state);
    }
    // The total catches stray entries that no row asks about. Structures standing on the floor
    // overwrite an existing entry, so only the decoration's cell at (8, 5) adds one to the 48.
    EXPECT_EQ(map->TileStateByCell().size(), 49u) << "48 floor cells and the decoration's cell past it";
}

TEST_F(StageMapTest, HidingAndShowingStructuresRebuildsTheGridAndEmptiesThePathCache) {
    StageMap* map = Build(SmallLayout());
    map->Init();
    PathFinder& finder = map->GetPathFinder();
    // This query puts something in the cache. Without the check that the count is above zero, the
    // zero expected after hiding the table would prove nothing.
    ASSERT_TRUE(finder.HasPath({0, 0}, {3, 3}));
    ASSERT_GT(finder.CacheCount(), 0u);

    CustomerTable* table = map->CustomerTables().front();
    table->SetActive(false);
    EXPECT_EQ(finder.CacheCount(), 0u) << "a grid change empties the cache";
    // Two footprint cells and two chair cells. Only the table was switched off, so this also shows
    // that its chairs follow it without a call of their own.
    for (const Vector2Int cell : {Vector2Int{4, 3}, Vector2Int{5, 3}, Vector2Int{3, 3}, Vector2Int{6, 3}}) {
        EXPECT_EQ(At(*map, cell), TileState::Default) << "a hidden table and its chairs are floor again";
    }
    EXPECT_TRUE(finder.HasPath({3, 2}, {3, 4})) << "the old chair cell is walked through now";

    // Showing the table again brings back the blocked footprint and the Reachable chair cell
    // without a second Generate.
    table->UnlockImmediate();
    EXPECT_EQ(At(*map, {4, 3}), TileState::None);
    EXPECT_EQ(At(*map, {3, 3}), TileState::Reachable);

    CashDesk* desk = map->CashDesks().front();
    // A desk behaves differently from a table here. Hiding it frees only the cell it stands on,
    // while its queue head and order cell stay Reachable, so routes may still end there but not
    // cross them.
    desk->SetActive(false);
    EXPECT_EQ(At(*map, {1, 2}), TileState::Default) << "the hidden desk's own cell";
    EXPECT_EQ(At(*map, {1, 1}), TileState::Reachable) << "a hidden desk's queue head stays";
    EXPECT_EQ(At(*map, {1, 3}), TileState::Reachable) << "a hidden desk's order cell stays";

    EXPECT_EQ(map->MinCell(), (Vector2Int{0, 5})) << "bounds do not move with structures";
    EXPECT_EQ(map->MaxCell(), (Vector2Int{7, 0}));
}

TEST_F(StageMapTest, NeighboursComeInTheFixedOrderFiltered) {
    StageMap* map = Build(SmallLayout());
    // The four straight neighbours come first, then the four diagonals. Route choice depends on
    // this order, because the path finder expands the newest of equally ranked cells, so
    // reordering the list can change which of two equal routes is returned.
    EXPECT_EQ(StageMapBase::GetNearCells({0, 0}),
              (std::array<Vector2Int, 8>{{{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}}));
    // Around the table's order spot (4, 4): S (4, 3) and SE (5, 3) are the table, SW (3, 3) is a chair.
    EXPECT_EQ(map->GetNearStateCellList({4, 4}, TileState::Walkable),
              (std::vector<Vector2Int>{{4, 5}, {5, 4}, {3, 4}, {5, 5}, {3, 5}}));
    // The chair at (3, 3) carries the Reachable flag but not Walkable, so it joins the list here.
    // It comes last because south-west is the last of the eight directions.
    EXPECT_EQ(map->GetNearStateCellList({4, 4}, TileState::Reachable),
              (std::vector<Vector2Int>{{4, 5}, {5, 4}, {3, 4}, {5, 5}, {3, 5}, {3, 3}}));
    // This variant compares the whole state. The floor cells around the spot carry the Reachable
    // flag too, yet they are left out because their state is more than that one flag.
    EXPECT_EQ(map->GetNearDefinedCellList({4, 4}, TileState::Reachable), (std::vector<Vector2Int>{{3, 3}}));
    EXPECT_EQ(map->GetNearDefinedCellList({4, 4}, TileState::None), (std::vector<Vector2Int>{{4, 3}, {5, 3}}));
}

TEST_F(StageMapTest, HasTileStateTestsFlagsAndIsDefinedTileStateTheWholeState) {
    StageMap* map = Build(SmallLayout());
    struct Case {
        Vector2Int cell;
        bool hasReachable;
        bool isExactlyReachable;
        bool hasWalkable;
    };
    // Reachable is 2 and the waiting spot's 3 adds Walkable, which is therefore 1. Floor, 7,
    // contains both flags, so it passes both flag tests but is not equal to 2.
    const std::vector<Case> cases{
        {{3, 3}, true, true, false},   // chair, 2
        {{4, 1}, true, false, true},   // waiting spot, 3
        {{2, 2}, true, false, true},   // floor, 7
        {{4, 3}, false, false, false}, // table, 0
        {{9, 9}, false, false, false}, // off the map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.cell.x << ", " << c.cell.y << ")");
        EXPECT_EQ(map->HasTileState(c.cell, TileState::Reachable), c.hasReachable);
        EXPECT_EQ(map->IsDefinedTileState(c.cell, TileState::Reachable), c.isExactlyReachable);
        EXPECT_EQ(map->HasTileState(c.cell, TileState::Walkable), c.hasWalkable);
    }
    // None has no flag to test for, so a blocked cell is recognised by comparing the whole state,
    // and the cell must also have an entry.
    EXPECT_TRUE(map->IsDefinedTileState({4, 3}, TileState::None));
    EXPECT_FALSE(map->IsDefinedTileState({9, 9}, TileState::None)) << "off the map is not a blocked cell";
}

TEST_F(StageMapTest, BoundsComeFromTheFloorOnly) {
    StageMapData data = SmallLayout();
    // A desk order cell and a decoration beyond every edge of the floor.
    data.structureDatas.push_back(stage_testing::Record(30, ObjectType::DecoObject, {-2, 9}, "", {{-2, 9}, {10, -3}}));
    // The extra record lies outside the floor on all four sides. If structures counted, the bounds
    // would become (-2, 9) and (10, -3) instead of staying on the floor, although both cells do
    // get an entry.
    StageMap* map = Build(data);
    EXPECT_EQ(map->MinCell(), (Vector2Int{0, 5})) << "top-left: smallest x, largest y of the floor";
    EXPECT_EQ(map->MaxCell(), (Vector2Int{7, 0})) << "bottom-right: largest x, smallest y of the floor";
    EXPECT_EQ(At(*map, {-2, 9}), TileState::None);
    EXPECT_EQ(At(*map, {10, -3}), TileState::None);
    // GetOrder is called without a map, so it works from shared grid data that building the map
    // has put in place. That is checked before its result is used.
    EXPECT_TRUE(Utils::CoordinateUtil::HasRunningStageGrid());
    EXPECT_EQ(Utils::CoordinateUtil::GetOrder({0, 5}), 100) << "the top-left cell sorts first";
}

TEST_F(StageMapTest, RecordsAreBuiltAndLinkedToTheirParents) {
    StageMap* map = Build(SmallLayout());
    // The size is asserted, not just expected, because front() on an empty list is undefined
    // behaviour.
    ASSERT_EQ(map->CustomerTables().size(), 1u);
    const CustomerTable* table = map->CustomerTables().front();
    EXPECT_EQ(table->Key(), "table_01");
    EXPECT_EQ(table->TableSpotCell(), (Vector2Int{4, 4}));
    ASSERT_EQ(table->ChairCount(), 2);
    for (const CustomerChair* chair : table->ChairList()) {
        EXPECT_EQ(chair->TableSpotCell(), (Vector2Int{4, 4})) << "the spot came after the chairs in the file";
        EXPECT_TRUE(chair->IsEmpty());
    }
    EXPECT_TRUE(table->ChairList()[1]->ModelRenderers().front()->flipX) << "a chair facing left is mirrored";

    ASSERT_EQ(map->CashDesks().size(), 2u) << "self-pickup desks are cash desks too, in file order";
    // The path lists the queue from its head backwards, so the first element is the cell next to
    // the desk.
    EXPECT_EQ(map->CashDesks()[0]->PathList(), (std::vector<Vector2Int>{{1, 1}, {1, 0}}));
    EXPECT_EQ(map->CashDesks()[0]->GetOrderProductCell(), (Vector2Int{1, 3}));
    // The list holds plain cash desk pointers, so the cast is what proves the second entry was
    // built as the self-pickup kind. A wrong type gives null, and the assert stops the test before
    // it is used.
    const auto* selfPickup = dynamic_cast<const CashDeskSelfPickup*>(map->CashDesks()[1]);
    ASSERT_NE(selfPickup, nullptr);
    ASSERT_EQ(selfPickup->WaitingSpotDataList().size(), 1u);
    EXPECT_EQ(selfPickup->WaitingSpotDataList()[0]->Cell, (Vector2Int{4, 1}));
    EXPECT_EQ(selfPickup->WaitingSpotDataList()[0]->Facing, Direction::Left);

    UpgradeStation* station = map->GetUpgradeStation("coffee");
    ASSERT_NE(station, nullptr);
    ASSERT_EQ(station->CraftingStationList().size(), 1u);
    EXPECT_EQ(station->CraftingStationList()[0]->EnterCell(), (Vector2Int{1, 4}));
    // The link is checked in both directions: the station lists its crafting station, and that one
    // points back to the same station.
    EXPECT_EQ(station->CraftingStationList()[0]->Parent(), station);
    EXPECT_EQ(station->Level(), 0) << "no stage is running";

    ASSERT_EQ(map->ProductTables().size(), 1u);
    EXPECT_EQ(map->ProductTables()[0]->ServeCell(), (Vector2Int{5, 2}));
    EXPECT_EQ(map->ProductTables()[0]->ReceiveCell(), (Vector2Int{6, 1}));
    EXPECT_NE(map->GetWanderingStore(), nullptr);
    ASSERT_EQ(map->Employees().size(), 1u);
    EXPECT_EQ(map->Employees()[0]->Key(), "employee_main");
    EXPECT_TRUE(map->Employees()[0]->IsAvailable());

    ASSERT_NE(map->EnterPoint(), nullptr);
    EXPECT_EQ(Utils::CoordinateUtil::ToCell(map->EnterPoint()->Position()), (Vector2Int{0, 0}))
        << "of two enter points the first one is the enter point";
    EXPECT_EQ(Utils::CoordinateUtil::ToCell(map->ExitPoint()->Position()), (Vector2Int{7, 0}));
    ASSERT_NE(map->ClampArea(), nullptr);
    EXPECT_FLOAT_EQ(map->ClampArea()->Width(), 2.8f);
    EXPECT_FLOAT_EQ(map->ClampArea()->Height(), 2.1f);

    // The capture has to exist before the failing lookup, which is expected to return null and
    // also log an error.
    engine::LogCapture capture;
    EXPECT_EQ(map->GetUpgradeStation("tea"), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Doesn't Find tea Upgrade Station"));
}

TEST_F(StageMapTest, TileLayersGroupsAndAMapWithoutWanderingStore) {
    StageMapData data = SmallLayout();
    // Edits the local copy of the layout before the map is built from it.
    std::erase_if(data.structureDatas,
                  [](const EditorStructureData& r) { return r.type == ObjectType::WanderingStore; });
    // The layout already has a floor tile at (0, 0), so this is a second entry for the same cell.
    // The count of 48 below shows that it does not add a tile, and the transform check shows that
    // the later entry's matrix is the one in effect.
    data.groundTileData.tileInfoList.push_back({{0, 0}, engine::Matrix4x4::Identity()});
    // A single -1 on the diagonal is enough to make the matrix differ from the identity.
    data.groundTileData.tileInfoList.back().matrix.Set(0, 0, -1);
    StageMap* map = Build(data);
    EXPECT_EQ(map->GetWanderingStore(), nullptr);
    // The same cell is expected to be blocked in the first test, where the store is still in the
    // layout.
    EXPECT_EQ(At(*map, {7, 2}), TileState::Default) << "nothing is written for a store that is not there";
    ASSERT_NE(map->GroundMap(), nullptr);
    EXPECT_EQ(map->GroundMap()->TileCount(), 48);
    EXPECT_FALSE(map->GroundMap()->GetTransformMatrix({0, 0, 0}).IsIdentity()) << "a tile's own transform";
    EXPECT_EQ(map->GetTilemap(StageTilemap::Guide), nullptr) << "the game has no guide layer";
    EXPECT_EQ(map->GetGroup(StageGroup::Interactable)->GetGameObject()->Name(), "InteractableGroup");
    EXPECT_EQ(map->GetTilemap(StageTilemap::Background)->GetTransform()->Parent()->GetGameObject()->Name(),
              "BackgroundTile");
}

} // namespace
