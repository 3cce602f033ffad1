/*
 * Checks how TouchController turns touches into taps, drags or nothing. Each test feeds touch
 * phases frame by frame through the fixture or the gesture helpers, then looks at the stations'
 * tap counts, the controller's state and the camera's position. A tap is made on release, on the
 * touchable found under the finger, unless the press became a drag, was reset, was switched off or
 * was blocked by the world touch gate. The order of events and frames matters throughout, because
 * the controller acts on what it sees in each stepped frame.
 */
#include "stage/input/TouchController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "stage/input/CamController.h"
#include "stage/input/StageTouchFixture.h"
#include "stage/input/WorldTouchGate.h"
#include "support/Gestures.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::TouchPhase;
using engine::Vector2;
using State = TouchController::TouchState;

// Stands in for the screen manager, which fills the world-touch gate from above the stage.
class ScreenManagerStandIn : public engine::Component {
public:
    // Flipped by the tests to open or close the gate in the middle of a touch.
    bool canRayTouch = true;
    // Counts the gate's questions, so a test can tell a blocked touch from one for which the gate
    // was never consulted.
    int asked = 0;

protected:
    bool WantsFrameCallbacks() const override { return false; }
};

// Places two stations on the middle line of the screen, so a test can press one and release over
// the other or over the bare ground.
class TouchControllerTest : public testing_support::StageTouchFixture {
protected:
    void SetUp() override {
        StageTouchFixture::SetUp();
        // Two stations side by side, 2 world units (384 pixels) wide, half a unit apart.
        stationA = AddTouchable("StationA", kCentreA, {2, 2});
        stationB = AddTouchable("StationB", kCentreB, {2, 2});
    }

    // Installs the gate's source. Tests that don't call this run with no source, which leaves the
    // world open to touches.
    ScreenManagerStandIn* AddScreenManager() {
        auto* manager = engine::GameObject::Create("UIManager")->AddComponent<ScreenManagerStandIn>();
        // The callback keeps a bare pointer to the manager, which works because the gate drops the
        // callback when its owner is destroyed.
        WorldTouchGate::SetSource(*manager, [manager] {
            ++manager->asked;
            return manager->canRayTouch;
        });
        return manager;
    }

    // Centres on whole pixels, so that pixel distances in the cases are exact: (300, 960) and (780, 960).
    static constexpr Vector2 kCentreA{-1.25f, 0};
    static constexpr Vector2 kCentreB{1.25f, 0};
    // 540 - 1.25 x 192 = 300. Written out as a constant so that event offsets are added to a whole
    // number of pixels.
    static constexpr Vector2 kScreenA{300, 960};

    testing_support::TestTouchable* stationA = nullptr;
    testing_support::TestTouchable* stationB = nullptr;
};

// Offsets in screen pixels from station A's centre; a hold is a frame without an event.
struct Event {
    // Empty for a frame in which no event arrives and the finger stays as it was.
    std::optional<TouchPhase> phase;
    Vector2 offset;
};

Event Hold() {
    return {std::nullopt, {}};
}

// Even steps that leave out the start and include the end, so the first move already covers a full
// step: 100 pixels in 10 frames gives 10, 20 and so on up to 100.
std::vector<Event> Slide(Vector2 from, Vector2 to, int frames) {
    std::vector<Event> events;
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        events.push_back({TouchPhase::Moved, from + (to - from) * t});
    }
    return events;
}

// Strings a press, a slide and a release together into one list of frames.
std::vector<Event> Join(std::vector<std::vector<Event>> parts) {
    std::vector<Event> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// What separates a press from a drag is the distance covered in one frame, not the total: 20
// pixels or more on a device, 2 or more in the editor.
TEST_F(TouchControllerTest, APressAndReleaseTapsOnlyWhatWasPressedWithoutDragging) {
    const Vector2 onB{(kCentreB.x - kCentreA.x) * kPixelsPerUnit, 0}; // B's centre, 480 pixels right of A's
    const Vector2 ground{0, 3 * kPixelsPerUnit};                      // above both stations
    struct Case {
        std::string name;
        bool editor;
        std::vector<Event> events;
        int tapsA;
        int tapsB;
        bool drags;
    };
    // A station reaches 192 pixels from its centre, so 100 pixels of slow wandering still ends on
    // A. The long slide to B takes 480 / 32 = 15 pixels a frame, under the device's 20, whereas
    // (12, 16) is exactly 20 long and already drags.
    const std::vector<Case> cases{
        {"press and release on A", false, {{TouchPhase::Began, {}}, {TouchPhase::Ended, {}}}, 1, 0, false},
        {"press, hold three frames, release on A",
         false,
         {{TouchPhase::Began, {}}, Hold(), Hold(), Hold(), {TouchPhase::Ended, {}}},
         1,
         0,
         false},
        {"press on A, lift over B", false, {{TouchPhase::Began, {}}, {TouchPhase::Ended, onB}}, 0, 0, false},
        {"press on A, drag onto B (editor)", true,
         Join({{{TouchPhase::Began, {}}}, Slide({}, onB, 4), {{TouchPhase::Ended, onB}}}), 0, 0, true},
        {"press on the ground, release on A",
         false,
         {{TouchPhase::Began, ground}, {TouchPhase::Ended, {}}},
         0,
         0,
         false},
        {"30 pixels in one frame on a device drags",
         false,
         {{TouchPhase::Began, {}}, {TouchPhase::Moved, {30, 0}}, {TouchPhase::Ended, {30, 0}}},
         0,
         0,
         true},
        {"100 pixels at 10 a frame on a device stays a press", false,
         Join({{{TouchPhase::Began, {}}}, Slide({}, {100, 0}, 10), {{TouchPhase::Ended, {100, 0}}}}), 1, 0, false},
        {"19 pixels in one frame on a device stays a press",
         false,
         {{TouchPhase::Began, {}}, {TouchPhase::Moved, {0, 19}}, {TouchPhase::Ended, {0, 19}}},
         1,
         0,
         false},
        {"20 pixels in one frame on a device drags",
         false,
         {{TouchPhase::Began, {}}, {TouchPhase::Moved, {12, 16}}, {TouchPhase::Ended, {12, 16}}},
         0,
         0,
         true},
        {"1 pixel in one frame in the editor stays a press",
         true,
         {{TouchPhase::Began, {}}, {TouchPhase::Moved, {1, 0}}, {TouchPhase::Ended, {1, 0}}},
         1,
         0,
         false},
        {"2 pixels in one frame in the editor drags",
         true,
         {{TouchPhase::Began, {}}, {TouchPhase::Moved, {2, 0}}, {TouchPhase::Ended, {2, 0}}},
         0,
         0,
         true},
        {"10 pixels a frame in the editor drags", true,
         Join({{{TouchPhase::Began, {}}}, Slide({}, {100, 0}, 10), {{TouchPhase::Ended, {100, 0}}}}), 0, 0, true},
        // The pressed touchable is taken again on every frame of a press, so a slow slide means where it ends.
        {"slow slide from A onto B on a device taps B", false,
         Join({{{TouchPhase::Began, {}}}, Slide({}, onB, 32), {{TouchPhase::Ended, onB}}}), 0, 1, false},
        {"a cancelled press taps nothing", false, {{TouchPhase::Began, {}}, {TouchPhase::Canceled, {}}}, 0, 0, false},
    };
    // Ties the constant to the real projection. If the camera or screen of the fixture changed,
    // the pixel offsets in the cases would no longer start at A's centre.
    ASSERT_NEAR(ScreenOf(kCentreA).x, kScreenA.x, 1e-3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 origin = kScreenA;
        engine::Application::SetIsEditor(c.editor);
        // A drag in the case before has moved the camera, which would shift the stations away from
        // the pixels the offsets count from.
        cameraObject->GetTransform()->SetPosition({0, 0, -10});
        stationA->touchCount = 0;
        stationB->touchCount = 0;
        bool dragged = false;
        for (const Event& event : c.events) {
            if (event.phase) {
                Touch(*event.phase, origin + event.offset);
            } else {
                Step();
            }
            // Gathered after each frame, since the state is back at None by the end and would no
            // longer tell that a drag took place.
            dragged = dragged || Touches().PrevTouchState() == State::Dragging;
        }
        // One frame beyond the last event, so the state is read with no touch going on and a late
        // tap would still be counted.
        Step();
        EXPECT_EQ(stationA->touchCount, c.tapsA);
        EXPECT_EQ(stationB->touchCount, c.tapsB);
        EXPECT_EQ(dragged, c.drags);
        // Only a drag moves the camera; a press that wandered leaves it where it was.
        EXPECT_EQ(CameraPosition() != engine::Vector3(0, 0, -10), c.drags);
        EXPECT_EQ(Touches().PrevTouchState(), State::None);
    }
}

TEST_F(TouchControllerTest, TheTapIsMadeOnReleaseAndNotBefore) {
    Touch(TouchPhase::Began, ScreenOf(kCentreA));
    EXPECT_EQ(Touches().PrevTouchState(), State::Down);
    EXPECT_EQ(Touches().DownedTouchable(), stationA);
    // Holding still for several frames neither taps nor loses the press.
    Step(5);
    EXPECT_EQ(stationA->touchCount, 0);
    Touch(TouchPhase::Ended, ScreenOf(kCentreA));
    EXPECT_EQ(stationA->touchCount, 1);
    // The release is used up by its own frame; later frames without a touch must not repeat the
    // tap.
    Step(5);
    EXPECT_EQ(stationA->touchCount, 1);
}

TEST_F(TouchControllerTest, GesturesTapTheWorldThroughTheTouchQueue) {
    ASSERT_TRUE(testing_support::TapWorld(kCentreB));
    EXPECT_EQ(stationB->touchCount, 1);
    EXPECT_EQ(stationA->touchCount, 0);
    // A drag that starts and ends on A is still a drag.
    ASSERT_TRUE(testing_support::DragWorld({kCentreA.x - 0.5f, 0}, {kCentreA.x + 0.5f, 0}, 3));
    // Both ends lie half a unit from A's centre, well within its half-width of 1, so only the drag
    // itself can be what prevents the tap.
    EXPECT_EQ(stationA->touchCount, 0);
}

TEST_F(TouchControllerTest, TheHighestPriorityUnderTheFingerWins) {
    struct Case {
        std::string name;
        std::vector<int> priorities; // in creation order, all at one place
        int winner;                  // index, -1 for none
    };
    // Physics hits come newest first, so "the first among equals" is the newest object.
    const std::vector<Case> cases{
        {"sorting orders 5 and 12: 12, created first", {12, 5}, 0},
        {"sorting orders 5 and 12: 12, created last", {5, 12}, 1},
        {"equal priorities: the first hit, the newest", {7, 7}, 1},
        {"zero is enough", {0}, 0},
        {"below zero is never chosen", {-1}, -1},
        {"below zero under zero", {0, -2}, 0},
        {"all below zero", {-5, -1}, -1},
    };
    // The stations reach up to y = 1, so only the touchables made for the case lie under this
    // point.
    const Vector2 place{0, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<testing_support::TestTouchable*> touchables;
        for (size_t i = 0; i < c.priorities.size(); ++i) {
            touchables.push_back(AddTouchable("Overlap" + std::to_string(i), place, {1, 1}, c.priorities[i]));
        }
        // A negative index means nobody wins: the lookup then returns null, and the tap after it
        // must leave all counts at zero.
        ITouchable* expected = c.winner < 0 ? nullptr : touchables[static_cast<size_t>(c.winner)];
        // Asked directly first and then through a real tap, so the choice is checked both in the
        // lookup and in what is finally touched.
        EXPECT_EQ(Touches().GetTouchable(engine::Vector3(ScreenOf(place))), expected);
        ASSERT_TRUE(testing_support::TapWorld(place));
        for (size_t i = 0; i < touchables.size(); ++i) {
            EXPECT_EQ(touchables[i]->touchCount, static_cast<int>(i) == c.winner ? 1 : 0) << "touchable " << i;
            // Removed at once, not at the end of a frame, because the next case stacks its own
            // touchables on the same spot and leftovers would compete with them.
            engine::GameObject::DestroyImmediate(touchables[i]->GetGameObject());
        }
    }
}

TEST_F(TouchControllerTest, OnlyTouchablesOnTheTouchableLayerAreReached) {
    const Vector2 place{0, -4};
    // Has the highest priority of all objects at this spot, so if the layer were ignored it would
    // win.
    auto* other = AddTouchable("OnDefault", place, {1, 1}, 100, 0);
    EXPECT_EQ(Touches().GetTouchable(engine::Vector3(ScreenOf(place))), nullptr);

    auto* low = AddTouchable("Touchable", place, {1, 1}, 1);
    // A collider on the layer without a touchable, on top, hides nothing.
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    bare->SetLayer(kTouchableLayer);
    bare->GetTransform()->SetPosition({place.x, place.y, 0});
    bare->AddComponent<engine::BoxCollider2D>();
    // The touchable must sit on the collider's own object: one on its parent is not reached.
    auto* parent = engine::GameObject::Create("Parent");
    parent->AddComponent<testing_support::TestTouchable>()->priority = 50;
    engine::GameObject* child = engine::GameObject::Create("ColliderChild", parent->GetTransform());
    child->SetLayer(kTouchableLayer);
    // Set after parenting and as a world position, so the collider lands on the spot wherever the
    // parent stands.
    child->GetTransform()->SetPosition({place.x, place.y, 0});
    child->AddComponent<engine::BoxCollider2D>();

    // The winner has a priority of only 1 against 100 on the wrong layer and 50 on the parent, so
    // it can win only because those two are left out.
    EXPECT_EQ(Touches().GetTouchable(engine::Vector3(ScreenOf(place))), low);
    ASSERT_TRUE(testing_support::TapWorld(place));
    EXPECT_EQ(low->touchCount, 1);
    EXPECT_EQ(other->touchCount, 0);
    EXPECT_EQ(parent->GetComponent<testing_support::TestTouchable>()->touchCount, 0);

    // A touchable that is hidden is not there to tap.
    low->GetGameObject()->SetActive(false);
    EXPECT_EQ(Touches().GetTouchable(engine::Vector3(ScreenOf(place))), nullptr);
}

TEST_F(TouchControllerTest, WithoutTheTouchableLayerNamedNothingIsTappedAndOneLineSaysWhy) {
    // Puts the layer names back to a state without the one SetUp registered, so the controller's
    // lookup by name fails.
    engine::LayerMask::Initialize();
    engine::LogCapture capture;
    ASSERT_TRUE(testing_support::TapWorld(kCentreA));
    // The second tap is there for the log count: the missing layer is reported once, not on each
    // press.
    ASSERT_TRUE(testing_support::TapWorld(kCentreA));
    EXPECT_EQ(stationA->touchCount, 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"Touchable\""));
}

TEST_F(TouchControllerTest, ResetTouchSwallowsOnlyTheNextRelease) {
    struct Case {
        std::string name;
        std::vector<Event> events;
        size_t resetAfter; // ResetTouch after this many events
    };
    // The number is the index of the event before which the reset is made: 0 comes ahead of the
    // press, 1 just after it, and 2 between the drag's move and its release.
    const std::vector<Case> cases{
        {"during a press", {{TouchPhase::Began, {}}, Hold(), {TouchPhase::Ended, {}}}, 1},
        {"before the press, as the tutorial does", {{TouchPhase::Began, {}}, {TouchPhase::Ended, {}}}, 0},
        {"during a drag", {{TouchPhase::Began, {}}, {TouchPhase::Moved, {40, 0}}, {TouchPhase::Ended, {40, 0}}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fixes the drag threshold at the device's 20 pixels a frame, which the 40 pixel move
        // passes.
        engine::Application::SetIsEditor(false);
        cameraObject->GetTransform()->SetPosition({0, 0, -10});
        stationA->touchCount = 0;
        const Vector2 origin = kScreenA;
        for (size_t i = 0; i < c.events.size(); ++i) {
            if (i == c.resetAfter) {
                Touches().ResetTouch();
            }
            if (c.events[i].phase) {
                Touch(*c.events[i].phase, origin + c.events[i].offset);
            } else {
                Step();
            }
        }
        EXPECT_EQ(stationA->touchCount, 0);
        // The swallowed release also clears the trigger and the remembered touchable. If the
        // trigger stayed set, the tap that follows would be lost as well.
        EXPECT_FALSE(Touches().ResetTrigger());
        EXPECT_EQ(Touches().DownedTouchable(), nullptr);
        // The next press works as any other.
        ASSERT_TRUE(testing_support::TapWorld(kCentreA));
        EXPECT_EQ(stationA->touchCount, 1);
    }
}

TEST_F(TouchControllerTest, ForceDisableDropsThePressAndIgnoresTouchesUntilLifted) {
    Touch(TouchPhase::Began, ScreenOf(kCentreA));
    ASSERT_EQ(Touches().DownedTouchable(), stationA);
    // Takes effect inside the call: the touchable and the state are checked before another frame
    // runs.
    Touches().SetForceDisable(true);
    EXPECT_TRUE(Touches().IsForceDisable());
    EXPECT_EQ(Touches().DownedTouchable(), nullptr);
    EXPECT_EQ(Touches().PrevTouchState(), State::None);
    // The finger lifts over the very station it pressed, but the press is already forgotten, so
    // there is nothing to tap.
    Touch(TouchPhase::Ended, ScreenOf(kCentreA));
    EXPECT_EQ(stationA->touchCount, 0);

    // Switched off, nothing is even read: the last position stays where the dropped press was.
    const engine::Vector3 lastPosition = Touches().TouchPosition();
    ASSERT_TRUE(testing_support::TapWorld(kCentreB));
    // If this got through, it would move the camera by (0, -2), which the position check below
    // would catch.
    ASSERT_TRUE(testing_support::DragWorld({0, 2}, {0, 4}, 3));
    EXPECT_EQ(stationB->touchCount, 0);
    EXPECT_EQ(Touches().TouchPosition(), lastPosition);
    EXPECT_EQ(CameraPosition(), engine::Vector3(0, 0, -10));

    // A finger already down when touches come back is not a press.
    Touch(TouchPhase::Began, ScreenOf(kCentreB));
    Touches().SetForceDisable(false);
    // Frames with the finger resting on B and touches allowed again. A press needs a Began seen
    // while enabled, so neither these frames nor the release count.
    Step(2);
    Touch(TouchPhase::Ended, ScreenOf(kCentreB));
    EXPECT_EQ(stationB->touchCount, 0);

    ASSERT_TRUE(testing_support::TapWorld(kCentreB));
    EXPECT_EQ(stationB->touchCount, 1);
}

TEST_F(TouchControllerTest, ForceDisableForgetsAPendingReset) {
    // Made with no press under way, so the reset waits for a release. If switching off kept it,
    // the tap at the end would be swallowed and the count would stay 0.
    Touches().ResetTouch();
    Touches().SetForceDisable(true);
    EXPECT_FALSE(Touches().ResetTrigger());
    Touches().SetForceDisable(false);
    ASSERT_TRUE(testing_support::TapWorld(kCentreA));
    EXPECT_EQ(stationA->touchCount, 1);
}

TEST_F(TouchControllerTest, BlockedWorldTouchesNeverPressOrTap) {
    ScreenManagerStandIn* manager = AddScreenManager();
    manager->canRayTouch = false;
    ASSERT_TRUE(testing_support::TapWorld(kCentreA));
    ASSERT_TRUE(testing_support::DragWorld({0, 2}, {0, 4}, 3));
    EXPECT_EQ(stationA->touchCount, 0);
    EXPECT_EQ(CameraPosition(), engine::Vector3(0, 0, -10));
    // Guards against the zero counts above coming about for some other reason than the closed
    // gate.
    EXPECT_GT(manager->asked, 0) << "the gate was never asked";

    // A touch that began under a popup and is still held when it closes is not a press; only a new one is.
    Touch(TouchPhase::Began, ScreenOf(kCentreA));
    manager->canRayTouch = true;
    // The gate is open and the finger is on A for three frames, yet its Began was seen while
    // blocked, so no press starts.
    Step(3);
    EXPECT_EQ(Touches().PrevTouchState(), State::None);
    Touch(TouchPhase::Ended, ScreenOf(kCentreA));
    EXPECT_EQ(stationA->touchCount, 0);
    ASSERT_TRUE(testing_support::TapWorld(kCentreA));
    EXPECT_EQ(stationA->touchCount, 1);

    // A press that a popup interrupts is forgotten without a release, even once the popup is gone.
    Touch(TouchPhase::Began, ScreenOf(kCentreA));
    manager->canRayTouch = false;
    // One frame with the gate closed is what drops the press; the state is then None although the
    // finger is still down.
    Step();
    EXPECT_EQ(Touches().PrevTouchState(), State::None);
    Touch(TouchPhase::Ended, ScreenOf(kCentreA));
    // Opened only after the release has gone by under the popup, so a press kept by mistake would
    // have its chance to tap in the next two frames.
    manager->canRayTouch = true;
    Step(2);
    EXPECT_EQ(stationA->touchCount, 1);
    ASSERT_TRUE(testing_support::TapWorld(kCentreA));
    EXPECT_EQ(stationA->touchCount, 2);
}

TEST_F(TouchControllerTest, TheGateOpensWhenItsScreenManagerIsGone) {
    EXPECT_TRUE(WorldTouchGate::CanRayTouch()) << "with no screen manager nothing blocks the world";
    ScreenManagerStandIn* manager = AddScreenManager();
    manager->canRayTouch = false;
    EXPECT_FALSE(WorldTouchGate::CanRayTouch());
    // A source left behind by a destroyed manager would read freed memory; it is no longer asked.
    engine::GameObject::DestroyImmediate(manager->GetGameObject());
    EXPECT_FALSE(WorldTouchGate::HasSource());
    EXPECT_TRUE(WorldTouchGate::CanRayTouch());
    ASSERT_TRUE(testing_support::TapWorld(kCentreA));
    EXPECT_EQ(stationA->touchCount, 1);

    AddScreenManager()->canRayTouch = false;
    // The source lives outside any object of the test, so a restart has to clear it too. Otherwise
    // the closed answer would carry over into the next engine run.
    ASSERT_TRUE(RestartEngine());
    EXPECT_FALSE(WorldTouchGate::HasSource());
    EXPECT_TRUE(WorldTouchGate::CanRayTouch());
}

TEST_F(TouchControllerTest, APressedTouchableDestroyedBeforeTheReleaseIsNotTouched) {
    Touch(TouchPhase::Began, ScreenOf(kCentreA));
    ASSERT_EQ(Touches().DownedTouchable(), stationA);
    engine::GameObject::DestroyImmediate(stationA->GetGameObject());
    // Keeps the test from using its own stale pointer. The controller has to notice the loss
    // itself, so DownedTouchable answers null before any further frame.
    stationA = nullptr;
    EXPECT_EQ(Touches().DownedTouchable(), nullptr);
    Touch(TouchPhase::Ended, ScreenOf(kCentreA));
    EXPECT_EQ(Touches().PrevTouchState(), State::None);
}

TEST_F(TouchControllerTest, TouchDownAndUpReadTouchZerosPhase) {
    struct Frame {
        std::optional<TouchPhase> inject;
        bool down;
        bool up;
    };
    // Down and up each hold for a single frame, that of Began or Ended. A finger at rest or moving
    // reads as neither, and so does a cancelled touch, which therefore can't be taken for a
    // release.
    const std::vector<Frame> frames{
        {std::nullopt, false, false},      {TouchPhase::Began, true, false},     {std::nullopt, false, false},
        {TouchPhase::Moved, false, false}, {TouchPhase::Ended, false, true},     {std::nullopt, false, false},
        {TouchPhase::Began, true, false},  {TouchPhase::Canceled, false, false},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        if (frames[i].inject) {
            // Shifted by one pixel for each index, so no two events share a position, and high
            // enough at y = 3 to miss the stations.
            Touch(*frames[i].inject, ScreenOf({0, 3}) + Vector2(static_cast<float>(i), 0));
        } else {
            Step();
        }
        EXPECT_EQ(Touches().IsTouchDown(), frames[i].down);
        EXPECT_EQ(Touches().IsTouchUp(), frames[i].up);
    }
}

} // namespace
