/*
 * Shows the common popup through the UI manager, directly or through the helper functions, and
 * checks its labels, visible parts, button actions and closing. A model decides what the popup
 * shows; Bind puts it on the one popup object, which later calls reuse. A tapped button runs its
 * action and then hides the popup, unless that action has bound the same popup again. Tests let
 * steps pass before a tap and poll for the Closed state after it, because hiding takes several
 * steps.
 */
#include "ui/popups/CommonPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/data/CurrencyInfoGameData.h"
#include "foundation/data/ItemInfoGameData.h"
#include "foundation/data/TableContainer.h"
#include "support/Gestures.h"
#include "ui/framework/ScreenDoubles.h"
#include "ui/framework/ScreenFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/popups/CommonPopupBuilder.h"
#include "ui/popups/CommonPopupHelper.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using UI::CommonPopup;
using UI::CommonPopupHelper;
using UI::UIState;

class CommonPopupTest : public testing_support::ScreenFixture {
protected:
    // Returns null when nothing lies at the path. Label and Shown handle that, while tests that
    // use Part directly need the object to exist.
    engine::GameObject* Part(const std::string& below) const {
        return testing_support::FindByPath(PathOf("Popup", "CommonPopup", below));
    }
    std::string Label(const std::string& below) const {
        engine::GameObject* object = Part(below);
        return object != nullptr ? object->GetComponent<engine::Text>()->GetText() : "<none>";
    }
    // Asks for the state in the whole hierarchy, so a button below an inactive group counts as
    // hidden even if its own flag is on. A path that finds nothing also counts as not shown.
    bool Shown(const std::string& below) const {
        engine::GameObject* object = Part(below);
        return object != nullptr && object->ActiveInHierarchy();
    }
    bool Tap(const std::string& below) { return testing_support::ClickButton(PathOf("Popup", "CommonPopup", below)); }
    CommonPopup* Popup() const { return manager->Get<CommonPopup>(); }
};

TEST_F(CommonPopupTest, SingleButtonPopupRunsItsActionThenHides) {
    int confirmed = 0;
    auto model = UI::CommonPopupBuilder().SetTitleText("Saved").SetDescriptionText("All done").ToSingleButton();
    // The builder is kept in a variable without a confirm label, so the model built from it later
    // reaches Bind with that text blank.
    model.SetButtonAction([&] { ++confirmed; });
    CommonPopup* popup = manager->Show<CommonPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Bind(model.Build());
    EXPECT_EQ(Label("Box/:titleText"), "Saved");
    EXPECT_EQ(Label("Box/:descriptionText"), "All done");
    EXPECT_EQ(Label("Box/:confirmButton/:confirmText"), "OK") << "a blank label is the localised confirmText";
    EXPECT_TRUE(Shown("Box/:confirmButton"));
    EXPECT_FALSE(Shown("Box/:twoButtonGroup"));
    EXPECT_FALSE(Shown("Box/:HideBtn"));
    EXPECT_FALSE(Shown("Box/IconGroup"));
    Step(60);
    ASSERT_TRUE(Tap("Box/:confirmButton"));
    EXPECT_EQ(confirmed, 1);
    // The action has already run within the tap, but the popup reaches Closed only some steps
    // later, so the state is polled for up to 60 steps.
    ASSERT_TRUE(StepUntil([&] { return popup->State() == UIState::Closed; }, 60));
}

TEST_F(CommonPopupTest, TwoButtonPopupLabelsAndActions) {
    // Collecting words in a string records which action ran and how often: a double call would
    // read "nono" and a wrong button "yes".
    std::string pressed;
    CommonPopup* popup = CommonPopupHelper::ShowCommonTwoButtonPopup(
        "Sell?", "For 10 gems", [&] { pressed += "yes"; }, [&] { pressed += "no"; });
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown("Box/:twoButtonGroup"));
    EXPECT_FALSE(Shown("Box/:confirmButton"));
    EXPECT_EQ(Label("Box/:twoButtonGroup/:positiveButton/:positiveText"), "OK");
    EXPECT_EQ(Label("Box/:twoButtonGroup/:negativeButton/:negativeText"), "Cancel");
    Step(60);
    ASSERT_TRUE(Tap("Box/:twoButtonGroup/:negativeButton"));
    EXPECT_EQ(pressed, "no");
    ASSERT_TRUE(StepUntil([&] { return popup->State() == UIState::Closed; }, 60));

    // Only the positive action is passed. The text stays "no" after the tap below, which shows
    // that the negative action of the previous popup did not survive the new binding.
    CommonPopupHelper::ShowCommonTwoButtonPopup("Sell?", "", "Sell", "Keep", [&] { pressed += "yes"; });
    EXPECT_EQ(Label("Box/:twoButtonGroup/:positiveButton/:positiveText"), "Sell");
    EXPECT_EQ(Label("Box/:twoButtonGroup/:negativeButton/:negativeText"), "Keep");
    Step(60);
    ASSERT_TRUE(Tap("Box/:twoButtonGroup/:negativeButton")) << "no negative action: the button only closes";
    EXPECT_EQ(pressed, "no");
}

TEST_F(CommonPopupTest, TwoButtonHelperWithoutActionsShowsTheConfirmButton) {
    // Without either action the model is not two-button, so the "Sell" and "Keep" labels have no
    // visible button to appear on.
    CommonPopupHelper::ShowCommonTwoButtonPopup("Title", "Text", "Sell", "Keep", nullptr, nullptr);
    EXPECT_TRUE(Shown("Box/:confirmButton"));
    EXPECT_FALSE(Shown("Box/:twoButtonGroup"));
    EXPECT_EQ(Label("Box/:confirmButton/:confirmText"), "OK") << "labelled from confirmButtonText, blank here";
}

TEST_F(CommonPopupTest, BlankTitleKeepsTheEarlierOneAndIconAndCloseFollowTheModel) {
    auto icon = std::make_shared<engine::Sprite>();
    icon->name = "star";
    CommonPopup* popup = manager->Show<CommonPopup>();
    popup->Bind(UI::CommonPopupBuilder().SetTitleText("First").SetIcon(icon).SetShowHideButton(true).Build());
    EXPECT_TRUE(Shown("Box/IconGroup"));
    EXPECT_EQ(Part("Box/IconGroup/:iconImage")->GetComponent<engine::Image>()->GetSprite(), icon);
    EXPECT_TRUE(Shown("Box/:HideBtn"));
    // A title of spaces counts as blank and leaves the old text in place. The icon and the close
    // button are not carried over in this way: the second model sets neither, so both disappear.
    popup->Bind(UI::CommonPopupBuilder().SetTitleText("   ").SetDescriptionText("Second").Build());
    EXPECT_EQ(Label("Box/:titleText"), "First");
    EXPECT_EQ(Label("Box/:descriptionText"), "Second");
    EXPECT_FALSE(Shown("Box/IconGroup"));
    EXPECT_FALSE(Shown("Box/:HideBtn"));
}

TEST_F(CommonPopupTest, BlockerTapHidesWithoutRunningAnAction) {
    // Both actions raise the same counter, so a zero at the end rules out either of them.
    int ran = 0;
    CommonPopup* popup = CommonPopupHelper::ShowCommonTwoButtonPopup(
        "Quit?", "", [&] { ++ran; }, [&] { ++ran; });
    Step(60);
    // A tap in the corner, outside the box, lands on the blocker.
    int blockerTaps = 0;
    // The extra listener proves that the touch really landed on the blocker, so that the closing
    // checked below can be put down to it.
    popup->Blocker()->onClick.Add([&] { ++blockerTaps; });
    // The press and the release each get a step of their own, so that the input is seen as a touch
    // that begins and then ends.
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, {40, 40});
    Step();
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {40, 40});
    Step();
    EXPECT_EQ(blockerTaps, 1);
    ASSERT_TRUE(StepUntil([&] { return popup->State() == UIState::Closed; }, 60));
    EXPECT_EQ(ran, 0);
}

TEST_F(CommonPopupTest, AnActionThatOpensAnotherPopupKeepsTheNewOneOpen) {
    // The action runs while the first popup is handling its button, and the helper binds the new
    // content to that same object. The hide that normally follows an action must then be left out,
    // or it would close the new content. This is also why the old pointer can be used to check the
    // new popup.
    CommonPopup* popup = CommonPopupHelper::ShowCommonTwoButtonPopup("Buy?", "For 100 gems", [&] {
        // Not enough gems: the buy leads straight to the next popup.
        CommonPopupHelper::ShowCommonPopup("Not enough", "Get more gems first");
    });
    Step(60);
    ASSERT_TRUE(Tap("Box/:twoButtonGroup/:positiveButton"));
    // Sixty steps is the span in which the other tests expect a popup to finish closing, so a hide
    // started by mistake would show by now.
    Step(60);
    EXPECT_EQ(popup->State(), UIState::Shown) << "the popup the action opened stays open";
    EXPECT_EQ(Label("Box/:titleText"), "Not enough");
    EXPECT_TRUE(Shown("Box/:confirmButton"));
    ASSERT_TRUE(Tap("Box/:confirmButton"));
    ASSERT_TRUE(StepUntil([&] { return popup->State() == UIState::Closed; }, 60)) << "and closes by its own button";
}

TEST_F(CommonPopupTest, AnActionThatOpensAnotherScreenStillClosesThePopup) {
    // Here the action opens a different screen object and the popup's own content is not bound
    // again, so the usual hide after the action still has to happen.
    CommonPopup* popup =
        CommonPopupHelper::ShowCommonTwoButtonPopup("Open?", "", [&] { manager->Show<ScreenDoubles::PlainScreen>(); });
    Step(60);
    ASSERT_TRUE(Tap("Box/:twoButtonGroup/:positiveButton"));
    ASSERT_TRUE(StepUntil([&] { return popup->State() == UIState::Closed; }, 60));
    EXPECT_NE(manager->GetActive<ScreenDoubles::PlainScreen>(), nullptr);
}

TEST_F(CommonPopupTest, HelpersFillTheirModels) {
    // The tables must be loaded first, because the item and currency rows looked up further down
    // come from them.
    ASSERT_TRUE(Table::TableContainer::This().Initialize());
    CommonPopupHelper::ShowException(std::runtime_error("disk full"));
    EXPECT_EQ(Label("Box/:titleText"), "Something Went Wrong");
    EXPECT_EQ(Label("Box/:descriptionText"), "Please try again later.\n(disk full)");

    CommonPopupHelper::ShowNotEnoughGemPopup();
    EXPECT_EQ(Label("Box/:titleText"), "Not Enough Gems");
    EXPECT_EQ(Label("Box/:confirmButton/:confirmText"), "Go to Store");
    EXPECT_TRUE(Shown("Box/:HideBtn"));
    ASSERT_TRUE(Shown("Box/IconGroup"));
    EXPECT_EQ(Part("Box/IconGroup/:iconImage")->GetComponent<engine::Image>()->GetSprite()->name, "gem");

    const auto* item = Dataset::ItemInfoGameData::Get("earnCoinDouble");
    // Get returns a pointer, and the helper takes a reference, so a missing row has to end the
    // test before the pointer is dereferenced.
    ASSERT_NE(item, nullptr);
    CommonPopupHelper::ShowCommonInfoPopup(*item);
    EXPECT_EQ(Label("Box/:titleText"), "Double Earnings");
    EXPECT_EQ(Label("Box/:descriptionText"), "Every sale pays twice for 30 minutes.");
    EXPECT_EQ(Part("Box/IconGroup/:iconImage")->GetComponent<engine::Image>()->GetSprite()->name, "earnCoinDouble");
    EXPECT_TRUE(Shown("Box/:confirmButton"));

    const auto* coin = Dataset::CurrencyInfoGameData::Get("coin");
    ASSERT_NE(coin, nullptr);
    CommonPopupHelper::ShowCommonInfoPopup(*coin);
    EXPECT_EQ(Label("Box/:titleText"), "Coins");
    EXPECT_EQ(manager->Screens().size(), 1u) << "every popup rebinds the one popup object";
}

} // namespace
