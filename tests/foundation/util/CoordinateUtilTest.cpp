/*
 * Pins down the grid helpers of CoordinateUtil: turning and converting directions, mapping between
 * world positions and tilemap cells, and giving cells a sorting order. The fixture builds a Grid
 * with a Tilemap beneath it, and the tests pass that map either as an argument or through
 * SetRunningStageGrid. The second way stores it in state shared by the overloads that take no map,
 * so those overloads need the call first and log errors without it. Sorting orders are checked
 * against worked values and then for uniqueness over whole maps.
 */
#include "foundation/util/CoordinateUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Grid.h"
#include "engine/render/Tilemap.h"
#include "foundation/save/Const.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <vector>

namespace Utils {
namespace {

using engine::Vector2Int;
using engine::Vector3;

constexpr Direction kAll[] = {Direction::Left, Direction::Right, Direction::Front, Direction::Back};

class CoordinateUtilTest : public testing_support::EngineFixture {
protected:
    // The base SetUp has to run first because the objects are created in the engine it prepares.
    // The Tilemap is a child of the Grid, whose cellSize it works with; the expectations below
    // write that size out as 0.7.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::GameObject* gridObject = engine::GameObject::Create("Grid");
        gridObject->AddComponent<engine::Grid>()->cellSize = {Const::GridCellSize, Const::GridCellSize, 0};
        ground = engine::GameObject::Create("Ground", gridObject->GetTransform())->AddComponent<engine::Tilemap>();
    }

    // Not owned here: the GameObject holds the component, so the pointer dangles once a test
    // destroys that object.
    engine::Tilemap* ground = nullptr;
};

TEST_F(CoordinateUtilTest, DirectionsTurnAndPointAsTheGridDoes) {
    // With y pointing up, clockwise runs Left, Back, Right, Front and round to Left again. Front
    // is the unrotated direction and points down, towards negative y.
    struct Case {
        Direction direction;
        Vector2Int vector;
        float rotationZ;
        Direction clockwise;
        Direction anticlockwise;
        Direction reverse;
    };
    const std::vector<Case> cases{
        {Direction::Left, {-1, 0}, 90, Direction::Back, Direction::Front, Direction::Right},
        {Direction::Right, {1, 0}, -90, Direction::Front, Direction::Back, Direction::Left},
        {Direction::Front, {0, -1}, 0, Direction::Left, Direction::Right, Direction::Back},
        {Direction::Back, {0, 1}, 180, Direction::Right, Direction::Left, Direction::Front},
    };
    for (const Case& c : cases) {
        const auto name = engine::EnumToName(c.direction);
        EXPECT_EQ(CoordinateUtil::ToVector(c.direction), c.vector) << name;
        EXPECT_EQ(CoordinateUtil::ToDirection(c.vector), c.direction) << name;
        EXPECT_EQ(CoordinateUtil::ToRotation(c.direction), Vector3(0, 0, c.rotationZ)) << name;
        EXPECT_EQ(CoordinateUtil::RotateClockwise(c.direction), c.clockwise) << name;
        EXPECT_EQ(CoordinateUtil::RotateAnticlockwise(c.direction), c.anticlockwise) << name;
        EXPECT_EQ(CoordinateUtil::Reverse(c.direction), c.reverse) << name;
    }
    // Checks the turns against each other rather than against the table: four quarter turns come
    // back to the start, and a clockwise turn reversed is an anticlockwise one. From Left,
    // clockwise gives Back, whose reverse is Front, the anticlockwise neighbour of Left.
    for (Direction start : kAll) {
        Direction turned = start;
        for (int i = 0; i < 4; ++i) {
            turned = CoordinateUtil::RotateClockwise(turned);
        }
        EXPECT_EQ(turned, start);
        EXPECT_EQ(CoordinateUtil::Reverse(CoordinateUtil::RotateClockwise(start)),
                  CoordinateUtil::RotateAnticlockwise(start));
    }
}

TEST_F(CoordinateUtilTest, ToDirectionLetsYDecideBeforeX) {
    // A zero vector has no direction of its own and falls through to Left, so callers can't tell
    // it from a real step to the left.
    EXPECT_EQ(CoordinateUtil::ToDirection(Vector2Int{0, 0}), Direction::Left);
    // The sign of y wins whatever the size of x: (5, -1) is Front although it is mostly sideways.
    // x counts only when y is 0.
    EXPECT_EQ(CoordinateUtil::ToDirection(Vector2Int{5, -1}), Direction::Front);
    EXPECT_EQ(CoordinateUtil::ToDirection(Vector2Int{-5, 2}), Direction::Back);
    EXPECT_EQ(CoordinateUtil::ToDirection(engine::Vector2{0.1f, 0}), Direction::Right);
    // The float form must not round to whole cells first, or -0.01 would become 0 and the answer
    // would be Right.
    EXPECT_EQ(CoordinateUtil::ToDirection(engine::Vector2{3, -0.01f}), Direction::Front);
}

TEST_F(CoordinateUtilTest, AValueOutsideTheFourDirectionsIsAProgrammingError) {
    const auto bad = static_cast<Direction>(7);
    EXPECT_THROW(CoordinateUtil::ToVector(bad), std::invalid_argument);
    EXPECT_THROW(CoordinateUtil::RotateClockwise(bad), std::invalid_argument);
    EXPECT_THROW(CoordinateUtil::RotateAnticlockwise(bad), std::invalid_argument);
    EXPECT_THROW(CoordinateUtil::Reverse(bad), std::invalid_argument);
    // ToRotation is the exception: it doesn't throw but returns the zero vector, which is also the
    // rotation of Front.
    EXPECT_EQ(CoordinateUtil::ToRotation(bad), Vector3()) << "no rotation";
}

TEST_F(CoordinateUtilTest, CellsAndWorldPositionsOnATilemap) {
    // Moving the map by 1 in x makes cell 0 start at world x = 1, so a conversion that forgot the
    // map's own position would fail below.
    ground->GetTransform()->SetPosition({1, 0, 0});
    // (1.1 - 1) / 0.7 is about 0.14, which lies in cell 0; the z of 5 plays no part.
    EXPECT_EQ(CoordinateUtil::ToCell({1.1f, 0.1f, 5}, *ground), Vector2Int(0, 0));
    // y is -0.1 / 0.7, about -0.14, and must be floored to -1. Truncating towards zero would merge
    // the rows on either side of the origin.
    EXPECT_EQ(CoordinateUtil::ToCell({1.8f, -0.1f, 0}, *ground), Vector2Int(1, -1));
    // ToWorld gives the middle of the cell, hence the extra half: x = 1 + 2.5 * 0.7 = 2.75 and y =
    // 3.5 * 0.7 = 2.45.
    const Vector3 centre = CoordinateUtil::ToWorld({2, 3}, *ground);
    EXPECT_FLOAT_EQ(centre.x, 1 + 2.5f * 0.7f);
    EXPECT_FLOAT_EQ(centre.y, 3.5f * 0.7f);
    EXPECT_EQ(centre.z, 0);
    // Snapping goes to the cell and back: (1.8, 2.3) lies in cell (1, 3), whose centre is (2.05,
    // 2.45). The incoming z of 4 is dropped.
    const Vector3 snapped = CoordinateUtil::ToCellWorldPosition({1.8f, 2.3f, 4}, *ground);
    EXPECT_FLOAT_EQ(snapped.x, 1 + 1.5f * 0.7f);
    EXPECT_FLOAT_EQ(snapped.y, 3.5f * 0.7f);
    EXPECT_EQ(snapped.z, 0);
}

TEST_F(CoordinateUtilTest, TheRunningStageFormsUseTheStagedGround) {
    CoordinateUtil::SetRunningStageGrid(ground, {0, 8}, {10, 0});
    EXPECT_EQ(CoordinateUtil::ToCell({0.8f, 1.5f, 0}), Vector2Int(1, 2));
    EXPECT_EQ(CoordinateUtil::ToWorld({1, 2}), CoordinateUtil::ToWorld({1, 2}, *ground));
    // The bounds given to SetRunningStageGrid feed the order: three columns right of the first
    // cell in its row gives 3 * 50 + 100 = 250.
    EXPECT_EQ(CoordinateUtil::GetOrder({3, 8}), 250);
}

TEST_F(CoordinateUtilTest, WithoutARunningStageTheyLogAndGiveZero) {
    const auto expectNoStage = [](const char* when) {
        // A new capture on each run of the lambda keeps the count at three, one error per call
        // above the check.
        engine::LogCapture capture;
        EXPECT_EQ(CoordinateUtil::ToCell({5, 5, 0}), Vector2Int()) << when;
        EXPECT_EQ(CoordinateUtil::ToWorld({5, 5}), Vector3()) << when;
        EXPECT_EQ(CoordinateUtil::GetOrder({5, 5}), 0) << when;
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 3u) << when;
        EXPECT_TRUE(capture.Contains("use a only in the game")) << when;
    };
    expectNoStage("before any stage");
    // The stage's map was destroyed: that must read as no stage, not as a dead pointer.
    CoordinateUtil::SetRunningStageGrid(ground, {0, 0}, {1, 1});
    ASSERT_TRUE(CoordinateUtil::HasRunningStageGrid());
    engine::GameObject::DestroyImmediate(ground->GetGameObject());
    EXPECT_FALSE(CoordinateUtil::HasRunningStageGrid());
    expectNoStage("after the map died");
}

TEST_F(CoordinateUtilTest, SortingOrdersFollowRowsFromTheTopLeftCell) {
    // The first cell is the top left, so its y is the larger one although it is called minCell.
    // Rows are counted downwards from it.
    const Vector2Int minCell{0, 8};
    const Vector2Int maxCell{10, 0};
    struct Case {
        Vector2Int cell;
        int order;
    };
    // The order is (columns + rows * row width) * 50 + 100, with a row width of 10 - 0 + 1 = 11.
    // The last case is 10 columns and 8 rows away: 98 * 50 + 100 = 5000.
    const std::vector<Case> cases{
        {{0, 8}, 100},
        {{3, 8}, 250},
        {{10, 8}, 600},
        {{0, 7}, 650}, // a whole row of 11 cells later
        {{0, 9}, 650}, // the row distance is a magnitude
        {{10, 0}, (10 + 8 * 11) * 50 + 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoordinateUtil::GetOrder(c.cell, minCell, maxCell), c.order) << c.cell.x << "," << c.cell.y;
    }
}

// With the row width taken as MaxCell.x the last cell of a row drew level with the first of the next one, so
// structures on those cells flickered over each other.
TEST_F(CoordinateUtilTest, NoTwoCellsOfAMapShareAnOrder) {
    struct Bounds {
        Vector2Int minCell;
        Vector2Int maxCell;
    };
    // The second and third bounds start at x = 2 and x = -4, so a row width that ignores minCell.x
    // would be wrong there: the true widths are 5 and 8.
    for (const Bounds& b : {Bounds{{0, 8}, {10, 0}}, Bounds{{2, 5}, {6, -3}}, Bounds{{-4, 2}, {3, -2}}}) {
        std::set<int> orders;
        int cells = 0;
        for (int y = b.minCell.y; y >= b.maxCell.y; --y) {
            // Starts again on each row, so this compares neighbours within a row only; clashes
            // between rows are left to the set.
            int previous = -1;
            for (int x = b.minCell.x; x <= b.maxCell.x; ++x) {
                const int order = CoordinateUtil::GetOrder({x, y}, b.minCell, b.maxCell);
                EXPECT_GT(order, previous) << "further right draws later";
                previous = order;
                orders.insert(order);
                ++cells;
            }
        }
        // A set drops duplicates, so its size equals the cell count only if no order came up
        // twice.
        EXPECT_EQ(orders.size(), static_cast<size_t>(cells)) << "bounds from " << b.minCell.x << "," << b.minCell.y;
    }
}

} // namespace
} // namespace Utils
