/*
 * Checks the drawing order and mirroring of a customer chair, and the announcement it makes when
 * it is freed. The chairs are built from records on the loaded map, since the sorting depends on
 * the map's top row as well as on the chair's own cell, direction and sprite path. The
 * announcement goes through the manager's event, which hands listeners the freed chair.
 */
#include "stage/structures/CustomerChair.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/map/LayoutFixture.h"
#include "stage/structures/StructureFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Vector2Int;
using Utils::CoordinateUtil;

class CustomerChairTest : public stage_testing::StructureFixture {
protected:
    // Enter has to come first, because the chair is parented to the map's transform. The path may
    // be empty, which gives a chair without a sprite; a structure of another type comes back as
    // null.
    static CustomerChair* Chair(Vector2Int cell, Direction direction, const std::string& path) {
        EditorStructureData record =
            stage_testing::Record(60, ObjectType::CustomerChair, cell, "", {cell}, "", direction);
        record.modelDatas.front().path = path;
        return dynamic_cast<CustomerChair*>(StructureBase::Create(record, Map()->GetTransform()));
    }
};

TEST_F(CustomerChairTest, AChairSortsByItsFacingItsSpriteAndItsRow) {
    Enter();
    // The cell above has y + 1, so the top row is the one with the largest y, and here MinCell()
    // holds it. The middle cell lies five rows below, clear of the top row's rule.
    const int top = Map()->MinCell().y;
    const Vector2Int mid{5, top - 5};
    const Vector2Int topRow{5, top};
    const auto order = [](Vector2Int cell) { return CoordinateUtil::GetOrder(cell); };
    const auto above = [](Vector2Int cell) { return CoordinateUtil::GetOrder(cell + Vector2Int{0, 1}); };
    struct Case {
        const char* what;
        Vector2Int cell;
        Direction direction;
        const char* path;
        int expected;
    };
    // The cases follow a precedence. A chair sprite seen from behind gets its own cell's order +
    // 2, even on the top row; otherwise the top row gets order - 50; what remains sorts with the
    // cell above. The first rule needs both the direction and the sprite, so the plant facing Back
    // falls through to the last one.
    const std::vector<Case> cases{
        {"seen from behind: over its sitter", mid, Direction::Back, "Sprites/Structure/CustomerChair", order(mid) + 2},
        {"seen from behind beats the top row", topRow, Direction::Back, "Sprites/Structure/CustomerChair",
         order(topRow) + 2},
        {"on the top row: behind the wall's decorations", topRow, Direction::Right, "Sprites/Structure/CustomerChair",
         order(topRow) - 50},
        {"facing the front: with the cell above", mid, Direction::Front, "Sprites/Structure/CustomerChair", above(mid)},
        {"facing left: with the cell above", mid, Direction::Left, "Sprites/Structure/CustomerChair", above(mid)},
        {"backwards but no chair sprite", mid, Direction::Back, "Sprites/Structure/Deco_Plant", above(mid)},
        {"backwards without any sprite", mid, Direction::Back, "", above(mid)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CustomerChair* chair = Chair(c.cell, c.direction, c.path);
        ASSERT_NE(chair, nullptr);
        ASSERT_EQ(chair->ModelRenderers().size(), 1u);
        EXPECT_EQ(chair->ModelRenderers().front()->sortingOrder, c.expected);
        EXPECT_EQ(chair->ModelRenderers().front()->flipX, c.direction == Direction::Left)
            << "only a chair facing left is mirrored";
        engine::GameObject::DestroyImmediate(chair->GetGameObject());
    }
}

TEST_F(CustomerChairTest, AFreedChairIsAnnouncedWithItself) {
    InGameManager* manager = Enter();
    CustomerChair* chair = Chair({5, 5}, Direction::Right, "Sprites/Structure/CustomerChair");
    ASSERT_NE(chair, nullptr);
    EXPECT_TRUE(chair->IsEmpty());
    std::vector<CustomerChair*> heard;
    // The listener looks at the chair from inside the event, so it proves that the chair is
    // emptied before the announcement and not just by the time ExitCustomer returns.
    manager->OnChairExitCustomer().Add(chair, [&](CustomerChair* freed) {
        heard.push_back(freed);
        EXPECT_TRUE(freed->IsEmpty()) << "free before anyone hears of it";
    });
    chair->EnterCustomer();
    EXPECT_FALSE(chair->IsEmpty());
    EXPECT_TRUE(heard.empty());
    // The listener runs within this call, so the list can be compared at once. It must hold the
    // chair exactly once, as taking the chair announced nothing.
    chair->ExitCustomer();
    EXPECT_EQ(heard, (std::vector<CustomerChair*>{chair}));
}

} // namespace
