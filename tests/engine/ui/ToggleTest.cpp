/*
 * Checks toggles on their own and in a group that keeps one member on, through taps, setters and
 * activation changes. The fixture sets three toggles, each 100 wide, side by side, and their
 * listeners append to one shared list, which shows both who changed and in what order. The group
 * tests call Step first, after which the first toggle is on, and those that compare the list clear
 * it beforehand to drop what start-up sent.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ToggleGroup.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

class ToggleTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        group = MakeRect("Tabs", canvas, {0, 0, 300, 100})->GetGameObject()->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            Image* background =
                MakeImage("Tab" + std::to_string(i), group->GetTransform(), {static_cast<float>(i) * 100, 0, 100, 100});
            auto* toggle = background->GetGameObject()->AddComponent<Toggle>();
            toggle->SetGraphic(MakeImage("Check", background->GetTransform(), {0, 0, 10, 10}));
            toggle->SetGroup(group);
            // The index is captured by value because the loop variable changes and then goes away.
            // Toggle 0 going off is recorded as 0- and toggle 2 going on as 2+.
            toggle->onValueChanged.Add([this, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(toggle);
        }
    }

    std::vector<bool> OnStates() const {
        std::vector<bool> out;
        for (Toggle* toggle : toggles) {
            out.push_back(toggle->IsOn());
        }
        return out;
    }

    // Clicks the middle of a tab; index 2 gives (250, 50).
    void Tap(int index) { events->Click({static_cast<float>(index) * 100 + 50, 50}); }

    RectTransform* canvas = nullptr;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
};

using States = std::vector<bool>;
using Changes = std::vector<std::string>;

TEST_F(ToggleTest, GroupStartsWithItsFirstToggleOn) {
    // The test switches nothing on itself; by the end of this step the group has chosen.
    Step();
    EXPECT_EQ(OnStates(), (States{true, false, false}));
    EXPECT_EQ(toggles[0]->GetGraphic()->CrossFadeColor().a, 1);
    EXPECT_EQ(toggles[1]->GetGraphic()->CrossFadeColor().a, 0) << "the checkmark shows only while on";
}

TEST_F(ToggleTest, TappingSwitchesTheGroupsChoice) {
    Step();
    changes.clear();
    Tap(2);
    EXPECT_EQ(OnStates(), (States{false, false, true}));
    // The old choice reports going off before the new one reports going on.
    EXPECT_EQ(changes, (Changes{"0-", "2+"}));

    changes.clear();
    Tap(2);
    EXPECT_EQ(OnStates(), (States{false, false, true})) << "the only toggle on cannot be switched off";
    EXPECT_TRUE(changes.empty()) << "a refused switch-off sends nothing";

    group->allowSwitchOff = true;
    Tap(2);
    EXPECT_EQ(OnStates(), (States{false, false, false}));
    EXPECT_EQ(changes, (Changes{"2-"}));
}

TEST_F(ToggleTest, SettingInCodeAndWithoutNotify) {
    Step();
    changes.clear();
    // The quiet setter also silences the toggle that the group switches off in turn: toggle 0 goes
    // off and no listener hears of it.
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(OnStates(), (States{false, true, false})) << "the group still keeps one on";
    EXPECT_TRUE(changes.empty());

    toggles[0]->SetIsOn(true);
    EXPECT_EQ(changes, (Changes{"1-", "0+"}));

    changes.clear();
    // Works even though allowSwitchOff is false, and only the toggle that was on sends a change.
    group->SetAllTogglesOff();
    EXPECT_EQ(OnStates(), (States{false, false, false}));
    EXPECT_EQ(changes, (Changes{"0-"}));
    EXPECT_FALSE(group->allowSwitchOff) << "the setting is restored afterwards";
}

TEST_F(ToggleTest, InactiveOrNonInteractableTogglesTakePartAsTheyShould) {
    Step();
    toggles[1]->SetInteractable(false);
    Tap(1);
    EXPECT_EQ(OnStates(), (States{true, false, false})) << "a non-interactable toggle ignores taps";

    // Toggle 0 is on when it leaves, so switching toggle 2 on cannot reach it. Once it comes back
    // the group holds two toggles that are on, and this lasts until EnsureValidState cuts them
    // down to one.
    toggles[0]->GetGameObject()->SetActive(false);
    EXPECT_EQ(group->Toggles().size(), 2u) << "an inactive toggle leaves the group";
    toggles[2]->SetIsOn(true);
    EXPECT_TRUE(toggles[0]->IsOn()) << "and is not switched off by it";
    toggles[0]->GetGameObject()->SetActive(true);
    EXPECT_EQ(group->ActiveToggles().size(), 2u);
    group->EnsureValidState();
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
}

TEST_F(ToggleTest, AToggleWithoutAGroupFlipsFreely) {
    // Placed at (500, 500), clear of the three tabs, so the clicks reach this toggle alone. It
    // starts off, so the first click sends true and the second false.
    Toggle* alone = MakeImage("Alone", canvas, {500, 500, 100, 100})->GetGameObject()->AddComponent<Toggle>();
    std::vector<bool> seen;
    alone->onValueChanged.Add([&](bool on) { seen.push_back(on); });
    events->Click({550, 550});
    events->Click({550, 550});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace engine
