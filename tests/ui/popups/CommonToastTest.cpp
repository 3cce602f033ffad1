/*
 * Shows toasts through the helper functions and checks their text, colours, icon, lifetime and
 * layer. One toast object is reused for all messages, so a new toast has to overwrite the text,
 * theme and icon of the last one and restart its timer. The timer runs for 1.5 seconds of scaled
 * game time, after which the toast plays its hide and reaches Closed. Timing tests therefore step
 * to just before and just after that limit.
 */
#include "ui/popups/CommonToast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "support/Gestures.h"
#include "ui/framework/ScreenFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/popups/ToastUtil.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using UI::CommonToast;
using UI::ToastTheme;
using UI::ToastUtil;
using UI::UIState;

class CommonToastTest : public testing_support::ScreenFixture {
protected:
    // Toasts live in the "TopPopup" layer, and the path finds nothing before the first toast has
    // been shown, so show one before reading its parts.
    engine::GameObject* Part(const char* below) const {
        return testing_support::FindByPath(PathOf("TopPopup", "CommonToast", below));
    }
    std::string Message() const { return Part(":messageText")->GetComponent<engine::Text>()->GetText(); }
    // Shown or still playing its hide animation counts as up.
    static bool Up(const CommonToast* toast) { return toast->State() != UIState::Closed; }
};

TEST_F(CommonToastTest, EachThemeColoursTheTextAndPicksTheBackground) {
    struct ThemeCase {
        ToastTheme theme;
        const char* background;
        const char* textColour;
    };
    // Two themes share the yellow background and differ only in text colour, so the background
    // alone would not show that the right theme was applied.
    const ThemeCase cases[] = {
        {ToastTheme::Brown_Cream_Cream, "Toast_Brown", "#FFF1D6"},
        {ToastTheme::Yellow_Purple_Purple, "Toast_Yellow", "#5B2A86"},
        {ToastTheme::Yellow_Orange_Brown, "Toast_Yellow", "#E0661B"},
    };
    for (const ThemeCase& c : cases) {
        SCOPED_TRACE(engine::EnumToName(c.theme));
        CommonToast* toast = ToastUtil::ShowCommon("BuyComplete", nullptr, c.theme);
        ASSERT_NE(toast, nullptr);
        const CommonToast::ThemeData* data = toast->FindTheme(c.theme);
        ASSERT_NE(data, nullptr);
        // The colour is checked in two halves: the label has the colour of the theme's data, and
        // the data has the colour written in the case table.
        EXPECT_EQ(Part(":messageText")->GetComponent<engine::Text>()->color, data->textColor);
        EXPECT_EQ(*engine::RichText::ParseColor(c.textColour), data->textColor);
        EXPECT_EQ(Part(":backgroundImage")->GetComponent<engine::Image>()->GetSprite()->name, c.background);
    }
}

TEST_F(CommonToastTest, MessagesAreTranslatedAndTheIconShowsOnlyWhenGiven) {
    auto icon = std::make_shared<engine::Sprite>();
    icon->name = "booster";
    // The first toast has an icon and a theme other than the default on purpose. The plain toasts
    // that follow reuse the object, so they must hide the icon and bring back the brown theme's
    // text colour.
    ToastUtil::ShowCommon("NotEnoughCoin", icon, ToastTheme::Yellow_Orange_Brown);
    EXPECT_EQ(Message(), "Not enough coins!");
    EXPECT_TRUE(Part(":iconImage")->ActiveSelf());
    EXPECT_EQ(Part(":iconImage")->GetComponent<engine::Image>()->GetSprite(), icon);

    // Storing the functions instead of calling them here keeps each message on screen while it is
    // checked, since the next call would replace it.
    const std::vector<std::pair<std::function<CommonToast*()>, std::string>> plain = {
        {&ToastUtil::ShowNotEnough, "Not enough!"},
        {&ToastUtil::ShowAlreadyUsedItem, "This boost is already running."},
        {&ToastUtil::ShowBuyComplete, "Purchase complete!"},
        {&ToastUtil::ShowFailAds, "The video did not finish, so there is no reward."},
        {&ToastUtil::ShowLimitBuy, "You have bought the most this allows."},
        {&ToastUtil::ShowFailInternet, "Please check your internet connection."},
        {&ToastUtil::ShowNotReady, "아직 개발중인 컨텐츠입니다."},
    };
    for (const auto& [show, text] : plain) {
        SCOPED_TRACE(text);
        CommonToast* toast = show();
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(Message(), text);
        EXPECT_FALSE(Part(":iconImage")->ActiveSelf());
        EXPECT_EQ(Part(":messageText")->GetComponent<engine::Text>()->color,
                  toast->FindTheme(ToastTheme::Brown_Cream_Cream)->textColor);
    }
    // Eight toasts have been shown by now, one with an icon and seven plain ones.
    EXPECT_EQ(manager->Screens().size(), 1u) << "one toast object serves them all";
}

TEST_F(CommonToastTest, HidesAfterItsTimeInScaledTime) {
    CommonToast* toast = ToastUtil::ShowBuyComplete();
    // 1.45 seconds is just short of the 1.5 second limit, and the next 0.1 takes the total to
    // 1.55. At that point the toast has only left Shown, so Closed is polled for separately.
    StepSeconds(1.45);
    EXPECT_EQ(toast->State(), UIState::Shown);
    StepSeconds(0.1);
    EXPECT_NE(toast->State(), UIState::Shown) << "1.5 s are up";
    ASSERT_TRUE(StepUntil([&] { return toast->State() == UIState::Closed; }, 60));

    engine::Time::SetTimeScale(0);
    ToastUtil::ShowBuyComplete();
    // Three seconds is twice the toast's lifetime, so a timer running on unscaled time would have
    // hidden it.
    StepSeconds(3);
    EXPECT_EQ(toast->State(), UIState::Shown) << "a stopped game holds the toast";
    // The time scale is global and must be put back for later tests. The check above is an EXPECT,
    // which lets the test reach this line even when it fails.
    engine::Time::SetTimeScale(1);
}

TEST_F(CommonToastTest, ASecondToastReplacesTheFirstAndRestartsTheFullTime) {
    CommonToast* first = ToastUtil::ShowNotEnough();
    StepSeconds(1.0);
    CommonToast* second = ToastUtil::ShowBuyComplete();
    EXPECT_EQ(second, first);
    EXPECT_EQ(Message(), "Purchase complete!");
    // Two seconds after the first toast and one second after the second. The first timer would
    // have run out at 1.5 seconds, so the toast is still up only if that timer was dropped.
    StepSeconds(1.0);
    EXPECT_EQ(second->State(), UIState::Shown) << "the first toast's timer never fires";
    StepSeconds(0.45);
    EXPECT_EQ(second->State(), UIState::Shown);
    StepSeconds(0.1);
    EXPECT_NE(second->State(), UIState::Shown) << "1.5 s after the second";
}

TEST_F(CommonToastTest, ToastsSitOnTopAndLetTouchesThrough) {
    CommonToast* toast = ToastUtil::ShowBuyComplete();
    EXPECT_EQ(toast->GetTransform()->Parent()->GetGameObject()->Name(), "TopPopup");
    EXPECT_TRUE(manager->CanRayTouch());
    EXPECT_FALSE(toast->CanBackButton()) << "the back key closes popups, not toasts";
}

TEST_F(CommonToastTest, ThemesMissingOrGivenTwiceAreTemplateErrors) {
    // The replaced template repeats one theme and leaves out Brown_Cream_Cream, the theme
    // ShowNotEnough uses, so one toast object can produce both errors. It must be in place before
    // the first toast is created from it.
    UseContentCopyWith({{"Prefabs/UI/Common/CommonToast.json", R"({
        "name": "CommonToast", "rect": {},
        "components": [{"type": "CommonToast", "themeDatas": [
            {"theme": "Yellow_Purple_Purple", "textColor": "#112233"},
            {"theme": "Yellow_Purple_Purple", "textColor": "#445566"}]}],
        "children": [{"name": ":backgroundImage", "rect": {}, "components": [{"type": "Image"}]},
                     {"name": ":iconImage", "rect": {}, "components": [{"type": "Image"}]},
                     {"name": ":messageText", "rect": {}, "components": [{"type": "Text"}]}]})"}});
    // Capturing starts before the toast is created, because the repeated theme is reported while
    // the first toast is being made and shown.
    engine::LogCapture capture;
    CommonToast* toast = ToastUtil::ShowCommon("BuyComplete", nullptr, ToastTheme::Yellow_Purple_Purple);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "theme Yellow_Purple_Purple is given twice"));
    EXPECT_EQ(Message(), "Purchase complete!");
    EXPECT_EQ(Part(":messageText")->GetComponent<engine::Text>()->color, *engine::RichText::ParseColor("#112233"))
        << "the first of a repeated theme is kept";
    ToastUtil::ShowNotEnough();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "the template has no theme Brown_Cream_Cream"));
    EXPECT_EQ(Message(), "Not enough!") << "the message still shows";
}

} // namespace
