/*
 * Plays finger drags, taps and direct position changes against a scroll view and checks how far
 * its content moves. Pointer events go through the event system to the ScrollRect, Step runs the
 * frame, and Y reads the content's anchored position back. Value changes arrive through
 * onValueChanged and gather in reported, so a test can tell when a report is sent. Tests that do
 * not set the movement type or inertia rely on the defaults, which are elastic and on.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

// A vertical list: a 400x400 masked view at (100, 100) onto 1000 units of content hung from its top edge, so the
// content can move up by 600.
class ScrollRectTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* canvas = MakeCanvas();
        Image* view = MakeImage("Scroll View", canvas, {100, 100, 400, 400});
        view->GetGameObject()->AddComponent<Mask>();
        scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = MakeRect("Content", view->GetTransform(), {0, 0, 0, 0});
        // Anchored across the view's top edge with the pivot at its top left, the content has y =
        // 0 when scrolled to the top and y = 600 at the bottom, so Y needs no conversion.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({0, 1000});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->onValueChanged.Add([this](Vector2 v) { reported.push_back(v); });
        // A first frame passes before the test body starts. It must send no report, as one test
        // expects the vector to be empty.
        Step();
    }

    float Y() const { return content->AnchoredPosition().y; }

    // Drags in steps of `by`, one frame per step, as a finger does. A first move of exactly the drag threshold
    // starts the drag; the list follows the finger from there, so it moves by steps * by.
    void Drag(Vector2 from, Vector2 by, int steps, bool release = true) {
        events->PointerDown(from);
        Vector2 at = from + by.Normalized() * static_cast<float>(events->pixelDragThreshold);
        events->PointerMove(at);
        for (int i = 0; i < steps; ++i) {
            // The position is kept between steps, so the release happens where the last move
            // ended. With release false the finger stays down, and the caller has to lift it.
            at += by;
            events->PointerMove(at);
            Step();
        }
        if (release) {
            events->PointerUp(at);
        }
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vector2> reported;
};

TEST_F(ScrollRectTest, ClampedContentStaysInsideTheView) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    Drag({300, 300}, {0, 100}, 3);
    EXPECT_FLOAT_EQ(Y(), 300);
    // The factor runs from 1 at the top to 0 at the bottom: 1 - 300 / 600 = 0.5.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.5f);

    // This asks for 500 more, 800 in all, and has to stop at 600. The finger leaves the view on
    // the way, and the drag still holds.
    Drag({300, 150}, {0, 100}, 5);
    EXPECT_FLOAT_EQ(Y(), 600) << "never past the bottom of the content";
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);

    Drag({300, 450}, {0, -200}, 5);
    EXPECT_FLOAT_EQ(Y(), 0) << "never past the top";
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

    Drag({300, 300}, {70, 0}, 3);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0) << "a vertical list does not move sideways";
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContentAndIsReported) {
    scroll->SetVerticalNormalizedPosition(0.25f);
    // (1 - 0.25) * 600 = 450. The content moves at once, while the report waits for the next
    // frame.
    EXPECT_FLOAT_EQ(Y(), 450);
    EXPECT_TRUE(reported.empty()) << "reports come with the frame";
    Step();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FLOAT_EQ(reported[0].y, 0.25f);
    Step();
    EXPECT_EQ(reported.size(), 1u) << "nothing moved, nothing reported";

    content->SetSizeDelta({0, 300}); // shorter than the view
    // A factor of 0 means the bottom, but 300 units in a view of 400 leave nothing to scroll.
    scroll->SetVerticalNormalizedPosition(0);
    Step();
    EXPECT_FLOAT_EQ(Y(), 0) << "short content stays at the top";
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAndSlowsItDown) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({300, 200}, {0, 20}, 5);
    float released = Y();
    EXPECT_GT(scroll->Velocity().y, 0);
    Step();
    // The distances of two successive frames are compared, not the positions, since slowing down
    // shows only in how far each frame goes.
    float first = Y() - released;
    Step();
    float second = Y() - released - first;
    EXPECT_GT(first, 0) << "the content keeps moving after the release";
    EXPECT_LT(second, first) << "and slows down";
    // The speed has to reach exactly 0 within 1200 frames. Fading towards it without end would not
    // pass.
    EXPECT_TRUE(StepUntil([&] { return scroll->Velocity().y == 0; }, 1200));
    EXPECT_LE(Y(), 600);

    scroll->inertia = false;
    Drag({300, 200}, {0, 20}, 5);
    released = Y();
    Step(3);
    EXPECT_FLOAT_EQ(Y(), released) << "without inertia the content stops with the finger";
}

TEST_F(ScrollRectTest, ElasticContentStretchesPastTheEdgeAndSpringsBack) {
    scroll->inertia = false;
    // The finger goes 200 down from the top and stays on the screen, so the stretch is measured
    // before the spring can act.
    Drag({300, 300}, {0, -50}, 4, false);
    EXPECT_LT(Y(), 0);
    EXPECT_GT(Y(), -200) << "pulled less far than the finger went";
    events->PointerUp({300, 100});
    EXPECT_TRUE(StepUntil([&] { return Y() > -0.5f; }, 120)) << "springs back to the top";
}

TEST_F(ScrollRectTest, DraggingAListItemScrollsInsteadOfClicking) {
    int clicks = 0;
    MakeButton("Item", content, {0, 900, 400, 100}, &clicks); // the top row, on screen at 400..500
    events->Click({300, 450});
    EXPECT_EQ(clicks, 1) << "a tap on an item clicks it";

    scroll->inertia = false;
    events->PointerDown({300, 450});
    events->PointerMove({300, 446}); // under the drag threshold: still a tap
    events->PointerUp({300, 446});
    EXPECT_EQ(clicks, 2);
    // The drag starts on the same button, which was clicked by a move of 4 units. Past the
    // threshold the list takes the gesture, so the release must not count as a click.
    Drag({300, 420}, {0, 20}, 3);
    EXPECT_EQ(clicks, 2) << "a drag past the threshold goes to the list";
    EXPECT_GT(Y(), 0);
}

} // namespace
} // namespace engine
