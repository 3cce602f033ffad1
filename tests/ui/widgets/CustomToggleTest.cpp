/*
 * Checks that a toggle shows one of two child objects according to its state, and how it treats
 * outside listeners. The fixture builds an image with an "On" and an "Off" child and hands both to
 * the toggle before any frame runs. Tests change the state with or without notification, then
 * compare the active flags of the two children. Listener tests also record what the outside
 * callback heard.
 */
#include "ui/widgets/CustomToggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class CustomToggleTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::RectTransform* canvas = MakeCanvas();
        engine::GameObject* object = MakeImage("Sound", canvas, {100, 100, 200, 80})->GetGameObject();
        on = MakeRect("On", object->GetTransform(), {0, 0, 10, 10})->GetGameObject();
        off = MakeRect("Off", object->GetTransform(), {0, 0, 10, 10})->GetGameObject();
        toggle = object->AddComponent<UI::CustomToggle>();
        // The objects are assigned after the component is added but before the first frame, which
        // is when the toggle first brings them in line with its state.
        toggle->_onObject = on;
        toggle->_offObject = off;
    }
    // Checks both objects, since exactly one may be active: a state of false means on is hidden
    // and off is shown.
    void ExpectShows(bool isOn) const {
        EXPECT_EQ(on->ActiveSelf(), isOn);
        EXPECT_EQ(off->ActiveSelf(), !isOn);
    }

    engine::GameObject* on = nullptr;
    engine::GameObject* off = nullptr;
    UI::CustomToggle* toggle = nullptr;
};

TEST_F(CustomToggleTest, FirstFrameShowsTheObjectOfTheState) {
    Step();
    ExpectShows(false);
    toggle->SetIsOn(true);
    ExpectShows(true);
    toggle->SetIsOn(false);
    ExpectShows(false);
}

TEST_F(CustomToggleTest, SetToggleOnlyRefreshesForTheCurrentState) {
    // No frame has run yet, so this also shows that a silent change refreshes the objects without
    // waiting for the first one.
    toggle->SetIsOnWithoutNotify(true);
    ExpectShows(true);
    // Both objects shown by hand: a refresh would put them right, so only a refresh changes them.
    on->SetActive(true);
    off->SetActive(true);
    toggle->SetToggle(false);
    EXPECT_TRUE(on->ActiveSelf() && off->ActiveSelf()) << "false differs from the state: nothing happens";
    toggle->SetToggle(true);
    ExpectShows(true);
}

TEST_F(CustomToggleTest, OneOutsideListenerAtATimeAndTheOwnOneStays) {
    std::vector<std::string> heard;
    toggle->SetToggleListener([&](bool value) { heard.push_back(std::string("first ") + (value ? "on" : "off")); });
    // The second call replaces the first listener instead of adding to it, so a single change is
    // heard once, as "second on".
    toggle->SetToggleListener([&](bool value) { heard.push_back(std::string("second ") + (value ? "on" : "off")); });
    EXPECT_TRUE(toggle->IsCallbackInitialized());
    toggle->SetIsOn(true);
    EXPECT_EQ(heard, std::vector<std::string>{"second on"});
    ExpectShows(true);
    toggle->RemoveAllListeners();
    EXPECT_FALSE(toggle->IsCallbackInitialized());
    toggle->SetIsOn(false);
    // The count stays at one: the state did change to off, but the outside listener was already
    // gone.
    EXPECT_EQ(heard.size(), 1u);
    SCOPED_TRACE("the toggle's own listener survives RemoveAllListeners");
    ExpectShows(false);
}

TEST_F(CustomToggleTest, SetIsOnWithoutNotifyRefreshesButTellsNoOne) {
    int calls = 0;
    toggle->SetToggleListener([&](bool) { ++calls; });
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->IsOn());
    ExpectShows(true);
    EXPECT_EQ(calls, 0);
}

TEST_F(CustomToggleTest, AbsentObjectsAreLeftAlone) {
    // With one object missing, both state changes must still work on the other. The off object
    // keeps the active flag it was created with, as the toggle no longer holds it.
    toggle->_offObject = nullptr;
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf()) << "no longer the toggle's";
}

} // namespace
