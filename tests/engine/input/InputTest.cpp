/*
 * These tests drive the static Input class the way a platform layer would: they inject touch, key
 * and scroll events, run frames with Step, and read back what game code would see. An injected
 * event is queued, so nothing becomes readable until the next Step, and most tests depend on that
 * order of inject, step, read. The parameterized suite walks one finger through a script of
 * frames, while the tests after it cover several fingers, bad events, keys, the mouse, the wheel
 * and a restart. Input's state is shared by the whole engine, which is why each test runs on the
 * engine fixture.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

namespace engine {
namespace {

// One injected touch event; the finger id is left out because the scripts use a single finger.
struct Event {
    TouchPhase phase;
    Vector2 position;
};

// What one finger (id 3) reads after a frame, given what was injected before it.
struct Frame {
    // Queued in this order before the frame runs; empty means the finger's state has to advance by
    // itself.
    std::vector<Event> inject;
    std::optional<Touch> seen; // nullopt: no touch this frame
};

// A script of consecutive frames. Each frame starts from the state the previous one left, so their
// order matters.
struct PhaseCase {
    const char* name;
    std::vector<Frame> frames;

    // Makes a failing case print by name instead of as raw bytes.
    friend void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }
};

// Builds the expected touch for finger 3, the same id the test injects.
Touch T(TouchPhase phase, Vector2 position, Vector2 delta) {
    return {3, position, delta, phase};
}

class TouchPhaseTest : public testing_support::EngineFixture, public testing::WithParamInterface<PhaseCase> {};

// Plays the script one frame at a time, comparing the single visible touch with the expected one
// after each Step.
TEST_P(TouchPhaseTest, AdvanceFrameByFrame) {
    const PhaseCase& c = GetParam();
    for (size_t i = 0; i < c.frames.size(); ++i) {
        const Frame& frame = c.frames[i];
        // Taken before injecting, so the check below proves that events only queue up and do not
        // alter the current frame.
        int before = Input::TouchCount();
        for (const Event& e : frame.inject) {
            Input::InjectTouch(3, e.phase, e.position);
        }
        EXPECT_EQ(Input::TouchCount(), before) << "nothing changes before the frame runs";
        Step();
        // An expected empty frame checks the count alone, since there is no touch to read.
        if (!frame.seen) {
            EXPECT_EQ(Input::TouchCount(), 0) << "frame " << i;
            continue;
        }
        // An assert rather than an expect, because GetTouch(0) below is only meaningful when a
        // touch exists.
        ASSERT_EQ(Input::TouchCount(), 1) << "frame " << i;
        Touch touch = Input::GetTouch(0);
        EXPECT_EQ(touch.fingerId, 3);
        EXPECT_EQ(touch.phase, frame.seen->phase) << "frame " << i;
        EXPECT_EQ(touch.position, frame.seen->position) << "frame " << i;
        EXPECT_EQ(touch.deltaPosition, frame.seen->deltaPosition) << "frame " << i;
    }
}

using P = TouchPhase;

// Position deltas are measured from the position of the frame before. In MovesWithinAFrameMerge
// the finger starts at (0, 0) and moves to (1, 0) and (3, 1) in one frame, which reads as a single
// Moved with delta (3, 1). The Ended at (4, 1) is held back a frame and then shows delta (1, 0).
// An Ended or Canceled touch stays readable for one frame before it disappears.
INSTANTIATE_TEST_SUITE_P(Cases, TouchPhaseTest,
                         testing::Values(PhaseCase{"HoldMoveLift",
                                                   {{{{P::Began, {10, 10}}}, T(P::Began, {10, 10}, {})},
                                                    {{}, T(P::Stationary, {10, 10}, {})},
                                                    {{}, T(P::Stationary, {10, 10}, {})},
                                                    {{{P::Moved, {15, 8}}}, T(P::Moved, {15, 8}, {5, -2})},
                                                    {{}, T(P::Stationary, {15, 8}, {})},
                                                    {{{P::Ended, {15, 8}}}, T(P::Ended, {15, 8}, {})},
                                                    {{}, std::nullopt}}},
                                         // A tap shorter than a frame still shows both ends.
                                         PhaseCase{"TapWithinOneFrame",
                                                   {{{{P::Began, {1, 2}}, {P::Ended, {1, 2}}}, T(P::Began, {1, 2}, {})},
                                                    {{}, T(P::Ended, {1, 2}, {})},
                                                    {{}, std::nullopt}}},
                                         PhaseCase{"MovesWithinAFrameMerge",
                                                   {{{{P::Began, {0, 0}}}, T(P::Began, {0, 0}, {})},
                                                    {{{P::Moved, {1, 0}}, {P::Moved, {3, 1}}, {P::Ended, {4, 1}}},
                                                     T(P::Moved, {3, 1}, {3, 1})},
                                                    {{}, T(P::Ended, {4, 1}, {1, 0})},
                                                    {{}, std::nullopt}}},
                                         PhaseCase{"Canceled",
                                                   {{{{P::Began, {5, 5}}}, T(P::Began, {5, 5}, {})},
                                                    {{{P::Canceled, {6, 5}}}, T(P::Canceled, {6, 5}, {1, 0})},
                                                    {{}, std::nullopt}}},
                                         // Lifting and touching again with the same finger id needs a frame between.
                                         PhaseCase{"LiftAndTouchAgain",
                                                   {{{{P::Began, {0, 0}}}, T(P::Began, {0, 0}, {})},
                                                    {{{P::Ended, {0, 0}}, {P::Began, {9, 9}}}, T(P::Ended, {0, 0}, {})},
                                                    {{}, T(P::Began, {9, 9}, {})},
                                                    {{}, T(P::Stationary, {9, 9}, {})}}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

using InputTest = testing_support::EngineFixture;

// Finger 7 goes down before finger 2, so index order cannot come from sorting the ids. An index is
// therefore not a stable handle: once finger 7 is gone, finger 2 moves from index 1 to 0.
TEST_F(InputTest, FingersAreListedInTheOrderTheyWentDown) {
    Input::InjectTouch(7, TouchPhase::Began, {100, 100});
    Step();
    Input::InjectTouch(2, TouchPhase::Began, {200, 200});
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    Input::InjectTouch(7, TouchPhase::Ended, {100, 100});
    // The first frame shows finger 7 as Ended and the second removes it.
    Step(2);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

// A Moved without a Began, and a second Began for a finger that is already down, each log one
// warning and leave the touches as they were.
TEST_F(InputTest, EventsThatDoNotFitTheFingerAreLoggedAndDropped) {
    // Opened before the first bad event so that the counts below include both warnings.
    LogCapture log;
    Input::InjectTouch(1, TouchPhase::Moved, {1, 1});
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::InjectTouch(1, TouchPhase::Began, {1, 1});
    Step();
    Input::InjectTouch(1, TouchPhase::Began, {5, 5});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    // Still the first Began's position; the dropped one at (5, 5) left no trace.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{1, 1}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains("not down"));
    EXPECT_TRUE(log.Contains("already down"));

    // Only index 0 exists here, so this reads past the end and gets a default touch plus a third
    // warning.
    Touch none = Input::GetTouch(4);
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

TEST_F(InputTest, TheBackKeyIsDownForOneFrame) {
    Input::InjectBackKey();
    // The key too waits for its frame.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

// Only finger id 0 acts as the left mouse button. Down and Up each hold for one frame, while
// GetMouseButton holds from the press until the frame of the lift.
TEST_F(InputTest, TheMouseFollowsFingerZero) {
    Input::InjectTouch(1, TouchPhase::Began, {50, 50});
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0)) << "other fingers do not press the mouse";

    Input::InjectTouch(0, TouchPhase::Began, {10, 20});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::MousePosition(), (Vector2{10, 20}));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Lifts at a new place, so the last check can tell the lift position from the press position.
    Input::InjectTouch(0, TouchPhase::Ended, {30, 40});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{30, 40})) << "the position stays where the finger lifted";
}

// The hook is added after the engine has started, yet it already sees the touch injected for this
// frame, so Input must process its queue before later Input hooks run.
TEST_F(InputTest, OtherInputHooksSeeTheFramesTouches) {
    // A value no count can have, so a hook that did not run fails the test as well.
    int seen = -1;
    Engine::AddHook(FrameHook::Input, [&] { seen = Input::TouchCount(); });
    Input::InjectTouch(0, TouchPhase::Began, {1, 1});
    Step();
    EXPECT_EQ(seen, 1);
}

// Initializing again has to drop current touches, queued events and the touch-supported flag, and
// still leave Input connected to the frame loop.
TEST_F(InputTest, RestartingTheEngineClearsInputAndKeepsItWorking) {
    Input::SetTouchSupported(true);
    Input::InjectTouch(0, TouchPhase::Began, {1, 1});
    Step();
    // These two events stay queued across the restart; the Step after it would reveal them if the
    // queue survived.
    Input::InjectTouch(0, TouchPhase::Moved, {2, 2});
    Input::InjectBackKey();
    ASSERT_TRUE(Engine::Initialize({DataDir(), ""}));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::TouchSupported());
    Step();
    EXPECT_EQ(Input::TouchCount(), 0) << "events queued before the restart are gone";
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));

    // Fresh input after the restart shows that frames still reach Input.
    Input::InjectTouch(5, TouchPhase::Began, {3, 3});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// The desktop's camera keys: a held key reads held every frame until its release, and a press and release within
// one frame still shows the press.
TEST_F(InputTest, HeldKeysLastUntilTheirRelease) {
    Input::InjectKeyDown(KeyCode::W);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    // Three frames without any key event: the press has expired but the held state has not.
    Step(3);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W)) << "held while no release came";
    Input::InjectKeyUp(KeyCode::W);
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));

    // Press and release share a frame, so GetKeyDown reports the press although the key already
    // reads as not held.
    Input::InjectKeyDown(KeyCode::A);
    Input::InjectKeyUp(KeyCode::A);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A)) << "a quick tap is not lost";
    EXPECT_FALSE(Input::GetKey(KeyCode::A));

    Input::InjectBackKey();
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "the back key has no held state";
}

// Both scrolls arrive before one frame and are summed: (0, 1) + (0.5, 2) = (0.5, 3). The next
// frame starts from zero again.
TEST_F(InputTest, WheelMovementAddsUpForOneFrame) {
    Input::InjectScroll({0, 1});
    Input::InjectScroll({0.5f, 2});
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{0, 0})) << "not before its frame";
    Step();
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{0.5f, 3}));
    Step();
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{0, 0}));
}

} // namespace
} // namespace engine
