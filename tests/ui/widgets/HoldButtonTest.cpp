/*
 * Checks a button that fires on press and keeps firing while held, at shrinking intervals. The
 * fixture appends the unscaled time of each firing to a list, and the tests judge the button by
 * the length of that list and the gaps in it. Presses come from a gesture helper, from direct
 * pointer events or from calling the hold methods. Stopping a hold by release, by sliding off or
 * by disabling the object must end the repeats.
 */
#include "ui/widgets/HoldButton.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/Gestures.h"
#include "support/UiFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Rect;
using engine::Time;

class HoldButtonTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        engine::Image* image = MakeImage("Plus", canvas, Rect(440, 900, 200, 120));
        button = image->GetGameObject()->AddComponent<UI::HoldButton>();
        // Unscaled time is recorded so the gaps stay meaningful when a test sets the time scale to
        // zero.
        button->onClick.Add([this] { firings.push_back(Time::UnscaledTime()); });
    }

    // The waits between firings, from the recorded times.
    std::vector<double> Waits() const {
        std::vector<double> waits;
        // Starts at one because a wait needs two firings. With none or one recorded the result is
        // empty.
        for (size_t i = 1; i < firings.size(); ++i) {
            waits.push_back(firings[i] - firings[i - 1]);
        }
        return waits;
    }

    engine::RectTransform* canvas = nullptr;
    UI::HoldButton* button = nullptr;
    std::vector<double> firings;
};

TEST_F(HoldButtonTest, HoldingFiresAtThePressThenFasterAndFaster) {
    // 0.8 s: at the press and about 0.3, 0.55 and 0.75 s after it.
    ASSERT_TRUE(testing_support::PressAndHold("Canvas/Plus", 0.8));
    // The waits add up to 0.3 + 0.25 + 0.2 = 0.75 s, inside the 0.8 s hold. The next wait of 0.15
    // s would end at 0.9 s, so a fifth firing does not fit.
    ASSERT_EQ(firings.size(), 4u);
    const double expected[] = {0.3, 0.25, 0.2};
    const std::vector<double> waits = Waits();
    for (size_t i = 0; i < waits.size(); ++i) {
        EXPECT_NEAR(waits[i], expected[i], kFrame + 1e-6) << "wait " << i;
    }
}

TEST_F(HoldButtonTest, LongHoldSettlesOnTheShortestWait) {
    ASSERT_TRUE(testing_support::PressAndHold("Canvas/Plus", 2.0));
    // The wait shrinks by 0.05 s per firing down to 0.1 and then stays at 0.075. These eight waits
    // take 1.225 s, so a hold of 2 s leaves room for more at the shortest one.
    const double expected[] = {0.3, 0.25, 0.2, 0.15, 0.1, 0.075, 0.075, 0.075};
    const std::vector<double> waits = Waits();
    // At least eight waits are required before the loop indexes that many. Further ones are not
    // checked.
    ASSERT_GE(waits.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        // Whole frames: each wait is within one frame of its interval.
        EXPECT_NEAR(waits[i], expected[i], kFrame + 1e-6) << "wait " << i;
    }
    EXPECT_FLOAT_EQ(button->HoldInterval(), UI::HoldButton::minHoldInterval);
}

TEST_F(HoldButtonTest, RepeatsCountUnscaledTimeSoAStoppedGameStillRepeats) {
    Time::SetTimeScale(0);
    ASSERT_TRUE(testing_support::PressAndHold("Canvas/Plus", 0.8));
    EXPECT_EQ(firings.size(), 4u) << "a screen shown over a stopped game keeps its hold buttons working";
    // The time scale is global state, so it is put back to normal for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(HoldButtonTest, ReleaseExitAndDisableStopTheRepeats) {
    struct StopCase {
        const char* name;
        std::function<void()> stop;
    };
    const engine::Vector2 centre = Center(static_cast<engine::RectTransform*>(button->GetTransform()));
    const std::vector<StopCase> cases = {
        {"release", [&] { events->PointerUp(centre); }},
        {"finger slides off",
         [&] {
             events->PointerMove({10, 10});
         }},
        {"object disabled", [&] { button->GetGameObject()->SetActive(false); }},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        firings.clear();
        button->GetGameObject()->SetActive(true);
        events->PointerDown(centre);
        EXPECT_TRUE(button->IsHold());
        c.stop();
        EXPECT_FALSE(button->IsHold());
        StepSeconds(1.0);
        // A second of holding would have brought several more firings, so a count of one shows
        // that the repeats ended with the stop.
        EXPECT_EQ(firings.size(), 1u) << "only the press fired";
        // Ends the press for the rows that stopped the hold without lifting the finger, so the
        // next row's press is a new one.
        events->PointerUp(centre);
    }
}

TEST_F(HoldButtonTest, TheReleaseClickAddsNoFiringAndAPressFiresEvenWhenNotInteractable) {
    const engine::Vector2 centre = Center(static_cast<engine::RectTransform*>(button->GetTransform()));
    events->Click(centre);
    EXPECT_EQ(firings.size(), 1u) << "the press fired; the click on release does nothing more";
    button->SetInteractable(false);
    // Unlike the click of an ordinary button, the firing on press ignores the interactable flag.
    events->PointerDown(centre);
    EXPECT_EQ(firings.size(), 2u);
    events->PointerUp(centre);
}

TEST_F(HoldButtonTest, EnterHoldStartsWithoutFiring) {
    button->EnterHold();
    EXPECT_TRUE(firings.empty());
    // Just past the first wait of 0.3 s and well short of the second firing at 0.55 s, so exactly
    // one is due. EnterHold itself gives none, unlike a press.
    StepSeconds(0.31);
    EXPECT_EQ(firings.size(), 1u);
    button->ExitHold();
    StepSeconds(1.0);
    EXPECT_EQ(firings.size(), 1u);
}

} // namespace
