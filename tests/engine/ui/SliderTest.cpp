/*
 * Drives a slider through its setters and through simulated pointer events, then checks its value,
 * its notifications and the on-screen corners of its two child rects. The fixture builds a new
 * hierarchy for each test and records what onValueChanged sends in one vector, so a test can tell
 * a notified change from a quiet one. The track runs from x = 100 to x = 500, so in the default
 * range of 0 to 1 a value v sits at x = 100 + 400 * v.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

// A slider as a settings screen builds it: a 400x40 track at (100, 100) with a fill area and a handle area.
class SliderTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* canvas = MakeCanvas();
        Image* background = MakeImage("Volume", canvas, {100, 100, 400, 40});
        slider = background->GetGameObject()->AddComponent<Slider>();
        RectTransform* fillArea = MakeRect("Fill Area", background->GetTransform(), {0, 0, 400, 40});
        fill = MakeImage("Fill", fillArea, {0, 0, 0, 0})->GetRectTransform();
        // With no size of its own, the fill gets its whole width from what the slider does to it.
        fill->SetSizeDelta({0, 0});
        RectTransform* handleArea = MakeRect("Handle Area", background->GetTransform(), {0, 0, 400, 40});
        handle = MakeImage("Handle", handleArea, {0, 0, 0, 0})->GetRectTransform();
        handle->SetSizeDelta({20, 0});
        // The centred pivot puts the 20-wide handle 10 units to each side of the value's position.
        handle->SetPivot({0.5f, 0.5f});
        handle->SetAnchoredPosition({0, 0});
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        // Added last, so nothing sent while the parts are wired up lands in values.
        slider->onValueChanged.Add([this](float v) { values.push_back(v); });
    }

    // Corner 0 lies on the left edge and corner 2 on the right edge.
    float FillRight() const { return fill->GetWorldCorners()[2].x; }
    float HandleCenter() const { return (handle->GetWorldCorners()[0].x + handle->GetWorldCorners()[2].x) / 2; }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(FillRight(), 200);
    EXPECT_FLOAT_EQ(fill->GetWorldCorners()[0].x, 100);
    EXPECT_FLOAT_EQ(HandleCenter(), 200);
    slider->SetValue(1);
    EXPECT_FLOAT_EQ(FillRight(), 500);

    // Positions are now mirrored: 0.25 lies at 500 - 400 * 0.25 = 400, and the fill spans 400 to
    // 500.
    slider->SetDirection(Slider::Direction::RightToLeft);
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill->GetWorldCorners()[0].x, 400) << "reversed, the fill grows from the right";
    EXPECT_FLOAT_EQ(FillRight(), 500);
    EXPECT_FLOAT_EQ(HandleCenter(), 400);
}

TEST_F(SliderTest, ValuesAreClampedAndRounded) {
    struct Case {
        float min;
        float max;
        bool whole;
        float input;
        float value;
        float normalized;
    };
    const Case cases[] = {
        {0, 1, false, 0.3f, 0.3f, 0.3f}, {0, 1, false, 2, 1, 1},       {0, 1, false, -1, 0, 0},
        {0, 10, true, 3.4f, 3, 0.3f},    {0, 10, true, 3.6f, 4, 0.4f}, {5, 15, false, 10, 10, 0.5f},
        {5, 15, true, 100, 15, 1},       {-1, 1, false, 0, 0, 0.5f},
    };
    // One slider goes through all the cases, so each starts from the range and value the last one
    // left. The value is set after the range and rounding because those decide what is kept: 100
    // in 5..15 becomes 15, normalized (15 - 5) / 10 = 1.
    for (const Case& c : cases) {
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.input);
        EXPECT_FLOAT_EQ(slider->Value(), c.value) << c.min << ".." << c.max << " <- " << c.input;
        EXPECT_NEAR(slider->NormalizedValue(), c.normalized, 1e-6f) << c.min << ".." << c.max << " <- " << c.input;
    }
}

TEST_F(SliderTest, ChangesNotifyOnceAndBadValuesAreIgnored) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValueWithoutNotify(0.75f);
    EXPECT_EQ(values, (std::vector<float>{0.5f}));
    EXPECT_FLOAT_EQ(FillRight(), 400) << "the quiet setter still moves the fill";

    // The capture must exist before the call whose warning it is to collect.
    LogCapture log;
    slider->SetValue(NAN);
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NaN"));

    slider->SetMaxValue(0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f) << "a lower maximum pulls the value down";
    EXPECT_EQ(values.back(), 0.5f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValue) {
    events->PointerDown({200, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f) << "a press on the track jumps there";
    // Three units further gives (203 - 100) / 400 = 0.2575, so no drag threshold applies.
    events->PointerMove({203, 120});
    EXPECT_NEAR(slider->Value(), 103.0f / 400, 1e-5f) << "the slider follows from the first pixel";
    events->PointerMove({800, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 1) << "dragging past the end clamps";
    events->PointerUp({800, 120});

    // Grabbing the handle off its centre does not make it jump.
    slider->SetValue(0.5f);
    // At 0.5 the handle's centre is at 300 and it covers 290 to 310, so this press lands on it, 5
    // right of centre. The drag keeps that offset: 345 - 5 = 340, and (340 - 100) / 400 = 0.6.
    events->PointerDown({305, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    events->PointerMove({345, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 0.6f);
    events->PointerUp({345, 120});

    slider->SetInteractable(false);
    // On an interactable slider this click would give (150 - 100) / 400 = 0.125.
    events->Click({150, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 0.6f) << "a non-interactable slider keeps its value";
}

} // namespace
} // namespace engine
