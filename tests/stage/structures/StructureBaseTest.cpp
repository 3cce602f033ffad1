/*
 * Checks what the structures have in common: being created from a layout record, the draw order of
 * their sprites, and their effect on the walking grid. Create picks a template by object type,
 * places it at the record's cell and adds one renderer for each model entry. Sorting orders start
 * at a base taken from the cell and run through the model sprites, then on to the structure's
 * other sprites. SetActive has to update both the tile states and the path finder's cached
 * answers.
 */
#include "stage/structures/StructureBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/map/LayoutFixture.h"
#include "stage/pathfinding/PathFinder.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/DecoObject.h"
#include "stage/structures/StructureFixture.h"
#include "stage/structures/UpgradeStation.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Vector2Int;
using Utils::CoordinateUtil;

using StructureBaseTest = stage_testing::StructureFixture;

// A missing renderer becomes -1, so it shows up as a wrong value in the comparison and the later
// entries keep their positions.
std::vector<int> Orders(const std::vector<engine::SpriteRenderer*>& renderers) {
    std::vector<int> out;
    for (const engine::SpriteRenderer* renderer : renderers) {
        out.push_back(renderer != nullptr ? renderer->sortingOrder : -1);
    }
    return out;
}

// The first stage's coffee station: a counter piece and the station sprite, and four sprites of its own (icon
// background, product icon and the two notices).
TEST_F(StructureBaseTest, ModelSpritesSortFromTheCellsOrderAndTheOthersOneOrderPastThem) {
    Enter();
    UpgradeStation* station = Station("coffee");
    ASSERT_NE(station, nullptr);
    ASSERT_EQ(station->ModelRenderers().size(), 2u);
    ASSERT_EQ(station->OtherRenderers().size(), 4u);
    // With o at 100, the two model sprites get 100 and 101 and the other four get 103 to 106.
    // Order 102 stays free between the two groups.
    const int o = CoordinateUtil::GetOrder(station->Cell());
    EXPECT_EQ(Orders(station->ModelRenderers()), (std::vector<int>{o, o + 1}));
    EXPECT_EQ(Orders(station->OtherRenderers()), (std::vector<int>{o + 3, o + 4, o + 5, o + 6}));
    EXPECT_EQ(station->Priority(), o);

    // An explicit base replaces the one from the cell, and the spacing inside and between the
    // groups stays the same.
    station->RefreshSortingOrder(1000);
    EXPECT_EQ(Orders(station->ModelRenderers()), (std::vector<int>{1000, 1001}));
    EXPECT_EQ(Orders(station->OtherRenderers()), (std::vector<int>{1003, 1004, 1005, 1006}));
}

TEST_F(StructureBaseTest, CreateNamesPlacesAndDressesTheStructureFromItsRecord) {
    Enter();
    EditorStructureData record = stage_testing::Record(70, ObjectType::DecoObject, {4, 6}, "custom",
                                                       {{4, 6}, {5, 6}, {6, 6}}, "deco_key", Direction::Right);
    // Entry 0 gets a path that exists, entry 2 one that does not, and entry 1 is left without any,
    // so one record covers all three outcomes.
    record.modelDatas[0].path = "Sprites/Structure/Deco_Shelf";
    record.modelDatas[2].path = "Sprites/Structure/NoSuchSprite";
    engine::LogCapture capture;
    StructureBase* deco = StructureBase::Create(record, Map()->GetTransform());
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(deco->GetGameObject()->Name(), "DecoObject") << "no clone suffix";
    EXPECT_EQ(deco->GetTransform()->Position(), CoordinateUtil::ToWorld({4, 6}));
    EXPECT_EQ(deco->GetTransform()->LocalScale(), engine::Vector3::One());
    EXPECT_EQ(deco->UniqueIndex(), 70);
    EXPECT_EQ(deco->Key(), "deco_key");
    EXPECT_EQ(deco->CustomKey(), "custom");
    EXPECT_EQ(deco->GetDirection(), Direction::Right);
    EXPECT_EQ(deco->ModelCells(), (std::vector<Vector2Int>{{4, 6}, {5, 6}, {6, 6}}));
    const std::vector<engine::SpriteRenderer*> models = deco->ModelRenderers();
    ASSERT_EQ(models.size(), 3u);
    for (std::size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(models[i], nullptr);
        // The models are placed at their own cells and not stacked on the structure's cell. The
        // expected world position comes from the same conversion as the structure's own.
        EXPECT_EQ(models[i]->GetTransform()->Position(), CoordinateUtil::ToWorld(record.modelDatas[i].cell));
        EXPECT_EQ(models[i]->GetTransform()->Parent(), deco->GetTransform()->GetChild(0)) << "under the holder";
    }
    ASSERT_TRUE(models[0]->sprite);
    EXPECT_EQ(models[0]->sprite->name, "Deco_Shelf");
    EXPECT_FALSE(models[1]->sprite) << "an entry without a path shows nothing";
    EXPECT_FALSE(models[2]->sprite) << "a path with no resource shows nothing";
    const int o = CoordinateUtil::GetOrder({4, 6});
    EXPECT_EQ(Orders(models), (std::vector<int>{o, o + 1, o + 2}));
    EXPECT_TRUE(deco->IsAvailable());
    EXPECT_EQ(deco->OwnerMap(), Map());

    // A fresh capture, so the message looked for comes from the failed creation below and not from
    // the missing sprite above.
    engine::LogCapture missing;
    // A type without a template gives null and an error, so callers of Create have to handle a
    // null result.
    EXPECT_EQ(StructureBase::Create(stage_testing::Record(71, ObjectType::Enter, {1, 1}), Map()->GetTransform()),
              nullptr);
    EXPECT_TRUE(missing.Contains(engine::LogLevel::Error, "No structure template for Enter"));
}

TEST_F(StructureBaseTest, ShowingAndHidingRebuildsTheGridUnderIt) {
    Enter();
    std::vector<DecoObject*> decos = Map()->GetGameObject()->GetComponentsInChildren<DecoObject>();
    ASSERT_FALSE(decos.empty());
    DecoObject* deco = decos.back();
    ASSERT_FALSE(deco->ModelCells().empty());
    // Reads the map again on each call, since the grid is rebuilt between the checks and a value
    // stored once would go stale.
    const auto state = [&] { return Map()->TileStateByCell().at(deco->ModelCells().front()); };
    // The table spot is a fixed starting point for the path checks. Whether the decoration's cell
    // can be reached then depends on the decoration alone.
    const Vector2Int from = Map()->CustomerTables().front()->TableSpotCell();
    ASSERT_EQ(state(), TileState::None);
    // This query also gives the path finder a chance to cache "no path" for the pair, which the
    // check after hiding needs in order to catch a stale answer.
    ASSERT_FALSE(Map()->GetPathFinder().HasPath(from, deco->ModelCells().front()));
    deco->SetActive(false);
    EXPECT_FALSE(deco->IsAvailable());
    EXPECT_EQ(state(), TileState::Default);
    EXPECT_TRUE(Map()->GetPathFinder().HasPath(from, deco->ModelCells().front()))
        << "the path cache must not keep the old answer";
    // Showing it again must undo the change fully, including the positive path answer that was
    // just asked for.
    deco->SetActive(true);
    EXPECT_EQ(state(), TileState::None);
    EXPECT_FALSE(Map()->GetPathFinder().HasPath(from, deco->ModelCells().front()));
}

} // namespace
