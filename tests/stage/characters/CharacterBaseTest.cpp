/*
 * Checks how a character plans, defers, replaces and ends its walks, and how its position and step
 * set its sorting order and facing. The fixture enters the stage with one employee at kStart, and
 * tests advance time through stepping helpers. A move asked for while standing is planned inside
 * the call, one asked for between two cells is held until the next cell is reached, and a job
 * handed over mid-walk replans straight away. End actions count their runs, which shows whether a
 * walk finished or was replaced. Sorting is checked without walking.
 */
#include "stage/characters/CharacterBase.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "foundation/save/Const.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/characters/StageCharacterFixture.h"
#include "stage/jobs/ServeProductJob.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using stage_testing::PlacedEmployee;
using Utils::CoordinateUtil;

constexpr engine::Vector2Int kStart{0, 4};
constexpr engine::Vector2Int kFar{7, 4};

class CharacterBaseTest : public stage_testing::StageCharacterFixture {
protected:
    void SetUp() override {
        StageCharacterFixture::SetUp();
        EnterWith({{"employee_walker", "", kStart}});
        walker = Employee("employee_walker");
        ASSERT_NE(walker, nullptr);
        Step();
    }
    // Walks on until the walker is this far from the centre of the cell it is leaving.
    void WalkUntilBetweenCells(float distance) {
        // Measures from the path cell at CurPathIndex, the one being left, so the distance starts
        // over when the index moves on. Keep it below the gap between two cell centres, or the
        // wait may not be met.
        ASSERT_TRUE(StepUntil([&] {
            if (!walker->IsWalking()) {
                return false;
            }
            const engine::Vector3 from = World(walker->GetPath()->at(static_cast<size_t>(walker->CurPathIndex())));
            return engine::Vector3::Distance(walker->GetTransform()->Position(), from) >= distance;
        }));
    }

    EmployeeBase* walker = nullptr;
};

struct EndAtOnceCase {
    std::string name;
    engine::Vector2Int target;
    bool warns;
};

// A walk that never begins is never ended by the walk state: without its end action at once, a job waiting for
// the arrival would hang its employee for good.
TEST_F(CharacterBaseTest, AMoveToTheOwnCellOrToACellNoPathReachesEndsAtOnceWithItsEndAction) {
    const std::vector<EndAtOnceCase> cases{
        {"its own cell", kStart, false},
        {"off the floor", {20, 20}, true},
    };
    // Both cases share one walker, so each must leave it at kStart without a path. The capture is
    // new per case, so a warning from one cannot count for the other.
    for (const EndAtOnceCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture capture;
        int ended = 0;
        walker->Move(c.target, [&ended] { ++ended; });
        // No Step lies between Move and this check, so the end action has to run inside Move
        // itself.
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(walker->HasPath());
        EXPECT_FALSE(walker->OnEndMove()) << "the end action must not run a second time";
        EXPECT_EQ(walker->Cell(), kStart);
        EXPECT_EQ(capture.Contains(engine::LogLevel::Warning, "no path from (0, 4) to (20, 20)"), c.warns);
        Step(5);
        EXPECT_EQ(ended, 1);
    }
}

TEST_F(CharacterBaseTest, AMoveBetweenCellsWaitsForTheNextCellAndALaterOneReplacesIt) {
    int firstEnded = 0;
    int secondEnded = 0;
    int thirdEnded = 0;
    walker->Move(kFar, [&] { ++firstEnded; });
    // A copy, because the walker's own path is replaced later and the old one is still needed for
    // comparison.
    const CharacterBase::Path walking = *walker->GetPath();
    WalkUntilBetweenCells(0.3f);
    const engine::Vector2Int leaving = walker->GetPath()->at(static_cast<size_t>(walker->CurPathIndex()));
    const engine::Vector2Int next = walker->GetPath()->at(static_cast<size_t>(walker->CurPathIndex()) + 1);

    walker->Move({0, 2}, [&] { ++secondEnded; });
    walker->Move({2, 2}, [&] { ++thirdEnded; });
    EXPECT_TRUE(walker->HasDeferredMove());
    EXPECT_EQ(*walker->GetPath(), walking) << "the walk in progress goes on";
    EXPECT_EQ(walker->Cell(), leaving);

    // Stops on a new first cell or on no path at all, so a lost move ends the wait and is reported
    // by the next assert instead of by a timeout.
    ASSERT_TRUE(StepUntil([&] { return !walker->HasPath() || walker->GetPath()->front() != walking.front(); }));
    ASSERT_TRUE(walker->HasPath()) << "the deferred move was lost";
    EXPECT_EQ(walker->GetPath()->front(), next) << "the new walk starts from the cell reached next";
    EXPECT_EQ(walker->GetPath()->back(), (engine::Vector2Int{2, 2})) << "the later move replaced the earlier";
    EXPECT_FALSE(walker->HasDeferredMove());

    ASSERT_TRUE(WalkOver(*walker));
    EXPECT_EQ(walker->Cell(), (engine::Vector2Int{2, 2}));
    EXPECT_EQ(thirdEnded, 1);
    EXPECT_EQ(secondEnded, 0);
    EXPECT_EQ(firstEnded, 0) << "a replaced walk's end action never runs";
}

// The last step of a walk is where the deferred move is asked for again; if it deferred itself once more there,
// no later path cell would ever ask again, and the move (with whatever job waits on it) would be lost.
TEST_F(CharacterBaseTest, AMoveDeferredOnTheLastStepOfAWalkIsMadeOnArrival) {
    const engine::Vector2Int neighbour{1, 4};
    int ended = 0;
    walker->Move(neighbour);
    // Two cells, the start and the neighbour, make the first step also the last.
    ASSERT_EQ(walker->GetPath()->size(), 2u);
    WalkUntilBetweenCells(0.3f);
    walker->Move({3, 4}, [&ended] { ++ended; });
    ASSERT_TRUE(walker->HasDeferredMove());
    ASSERT_TRUE(WalkOver(*walker));
    EXPECT_EQ(walker->Cell(), (engine::Vector2Int{3, 4}));
    EXPECT_EQ(ended, 1);
    // The cell alone would also match off centre, so the position is checked too, to within 0.02.
    const engine::Vector3 centre = World({3, 4});
    EXPECT_LE(engine::Vector3::Distance(walker->GetTransform()->Position(), centre), 0.02f);
}

TEST_F(CharacterBaseTest, AMoveWhileStandingPlansAtOnceEvenOffCentre) {
    // Shifts the transform without starting a walk: being off centre must not by itself be taken
    // for being between cells.
    walker->GetTransform()->SetPosition(World(kStart) + engine::Vector3(0.2f, 0.1f, 0));
    walker->Move(kFar);
    EXPECT_FALSE(walker->HasDeferredMove());
    ASSERT_TRUE(walker->HasPath());
    EXPECT_EQ(walker->GetPath()->front(), kStart);
    EXPECT_EQ(walker->GetPath()->back(), kFar);
}

// An employee walking home that is handed a job turns at once: the job's walk is planned from the cell it is in,
// not deferred behind the walk home, and the walk home's end action (face the player) never runs.
TEST_F(CharacterBaseTest, AJobHandedOverMidWalkReplansFromTheCellTheEmployeeIsIn) {
    int homeEnded = 0;
    walker->Move(kFar, [&homeEnded] { ++homeEnded; });
    WalkUntilBetweenCells(0.3f);
    // Between cells, Cell() still gives the cell being left, so a path starting here differs from
    // a deferred one, which would start at the next cell.
    const engine::Vector2Int here = walker->Cell();
    stage_testing::TestCustomer* customer = AddCustomer({2, 2});
    customer->SetOrder({2, 2}, "coffee", 1);
    walker->TryAcceptJob(std::make_shared<ServeProductJob>("coffee", customer));
    EXPECT_FALSE(walker->HasDeferredMove());
    ASSERT_TRUE(walker->HasPath());
    EXPECT_EQ(walker->GetPath()->front(), here);
    EXPECT_EQ(walker->GetPath()->back(), (engine::Vector2Int{2, 2}));
    EXPECT_EQ(homeEnded, 0);
}

struct OffsetCase {
    float dx;
    float dy;
    int offset;
};

TEST(CharacterSortingOffsetTest, RightCountsOnceBelowFiveTimesAndHalvesRoundToEven) {
    // The expected values fit 50 * dx - 250 * dy, rounded with halves going to the even number.
    // (0.05, 0) gives 2.5 and so 2, (0.07, 0) gives 3.5 and so 4, and (0.3, 0.2) gives 15 - 50 =
    // -35.
    const std::vector<OffsetCase> cases{
        {0, 0, 0},     {0.1f, 0, 5},  {-0.1f, 0, -5},  {0, -0.1f, 25},    {0, 0.1f, -25},
        {0.05f, 0, 2}, {0.07f, 0, 4}, {-0.05f, 0, -2}, {0.1f, -0.1f, 30}, {0.3f, 0.2f, -35},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.dx << ", " << c.dy << ")");
        EXPECT_EQ(CharacterBase::GetSortingOffset(c.dx, c.dy), c.offset);
    }
}

TEST_F(CharacterBaseTest, TheSortingOrderFollowsTheOffsetFromTheCellCentreAndTheFacingTheStep) {
    const int cellOrder = CoordinateUtil::GetOrder(kStart);
    EXPECT_EQ(walker->SortingOrder(), cellOrder) << "a standing character sorts as its cell";
    struct Case {
        engine::Vector3 offset;
        engine::Vector2Int movement;
        int order;
        Direction facing;
    };
    // The order comes from the offset and the facing from the movement, independently. In the
    // third row (-0.1, 0.1) gives -5 - 25 = -30 while the step (0, 1) turns the character Back; in
    // the last, a step left with no offset leaves the order at the cell's own.
    const std::vector<Case> cases{
        {{0.1f, 0, 0}, {1, 0}, cellOrder + 5, Direction::Right},
        {{0, -0.1f, 0}, {0, -1}, cellOrder + 25, Direction::Front},
        {{-0.1f, 0.1f, 0}, {0, 1}, cellOrder - 30, Direction::Back},
        {{0, 0, 0}, {-1, 0}, cellOrder, Direction::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order - cellOrder);
        // The position is set first because OnMove works out the order from where the character
        // stands at that moment.
        walker->GetTransform()->SetPosition(World(kStart) + c.offset);
        walker->OnMove(c.movement);
        EXPECT_EQ(walker->SortingOrder(), c.order);
        EXPECT_EQ(walker->GetDirection(), c.facing);
        ASSERT_NE(walker->GetAnimator(), nullptr);
        EXPECT_EQ(walker->GetAnimator()->GetInteger(Const::Animation::Direction), static_cast<int>(c.facing));
    }
}

} // namespace
