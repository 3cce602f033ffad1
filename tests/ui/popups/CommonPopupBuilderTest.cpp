/*
 * Builds popup models through the plain, single-button and two-button builders and checks which
 * fields end up set. The builders share one model, so ToSingleButton and ToTwoButton open another
 * way to write to the base builder's model. Whether a model counts as two-button is read from its
 * actions, not from the builder that made it.
 */
#include "ui/popups/CommonPopupBuilder.h"

#include "engine/render/Sprite.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using UI::CommonPopupBuilder;
using UI::CommonPopupModel;

// Holds a function instead of a finished model, so the model is built inside the loop, after
// SCOPED_TRACE has named the case.
struct BuildCase {
    const char* name;
    std::function<std::shared_ptr<CommonPopupModel>()> build;
    bool twoButtons;
};

TEST(CommonPopupBuilderTest, TheModeFollowsTheActionsWhicheverBuilderMadeTheModel) {
    const auto action = [] {};
    const std::vector<BuildCase> cases = {
        {"plain builder", [] { return CommonPopupBuilder().SetTitleText("T").Build(); }, false},
        {"single button with an action",
         [&] { return CommonPopupBuilder().ToSingleButton().SetButtonText("Go").SetButtonAction(action).Build(); },
         false},
        {"two-button builder without actions", [] { return CommonPopupBuilder().ToTwoButton().Build(); }, false},
        {"positive only", [&] { return CommonPopupBuilder().ToTwoButton().SetPositiveAction(action).Build(); }, true},
        {"negative only", [&] { return CommonPopupBuilder().ToTwoButton().SetNegativeAction(action).Build(); }, true},
        {"both",
         [&] { return CommonPopupBuilder().ToTwoButton().SetPositiveAction(action).SetNegativeAction(action).Build(); },
         true},
        {"single builder over a model with a positive action",
         [&] {
             // The positive action is set on the model before the single-button builder gets it.
             // The builder adds only a label, so the earlier action still makes the model
             // two-button.
             auto model = std::make_shared<CommonPopupModel>();
             model->positiveAction = action;
             return UI::CommonPopupSingleButtonBuilder(model).SetButtonText("x").Build();
         },
         true},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.build()->IsTwoButton(), c.twoButtons);
    }
}

TEST(CommonPopupBuilderTest, DefaultsAndSettersFillTheirOwnFields) {
    const auto model = CommonPopupBuilder().Build();
    EXPECT_TRUE(model->titleText.empty());
    EXPECT_FALSE(model->showHideButton);
    EXPECT_EQ(model->iconSprite, nullptr);
    EXPECT_FALSE(model->confirmAction);

    auto icon = std::make_shared<engine::Sprite>();
    int confirmed = 0;
    int positive = 0;
    int negative = 0;
    // The base builder must be a named object here: the single and two-button setters run on
    // builders derived from it, and their results are read back through base.Build().
    CommonPopupBuilder base;
    base.SetTitleText("Title").SetDescriptionText("Body").SetShowHideButton(true).SetIcon(icon);
    base.ToSingleButton().SetButtonText("Confirm").SetButtonAction([&] { ++confirmed; });
    base.ToTwoButton()
        .SetPositiveButtonText("Yes")
        .SetPositiveAction([&] { ++positive; })
        .SetNegativeButtonText("No")
        .SetNegativeAction([&] { ++negative; });
    const auto built = base.Build();
    EXPECT_EQ(built->titleText, "Title");
    EXPECT_EQ(built->descriptionText, "Body");
    EXPECT_TRUE(built->showHideButton);
    EXPECT_EQ(built->iconSprite, icon);
    EXPECT_EQ(built->confirmButtonText, "Confirm");
    EXPECT_EQ(built->positiveButtonText, "Yes");
    EXPECT_EQ(built->negativeButtonText, "No");
    built->confirmAction();
    built->positiveAction();
    built->negativeAction();
    EXPECT_EQ(confirmed + positive + negative, 3) << "the button builders wrote to the base builder's model";
}

TEST(CommonPopupBuilderTest, ABuilderOverAModelWritesToThatModel) {
    auto model = std::make_shared<CommonPopupModel>();
    // The builder is a temporary that is gone after this statement, so the title can be read back
    // only because it was written straight into the caller's model.
    CommonPopupBuilder(model).SetTitleText("Shared");
    UI::CommonPopupTwoButtonBuilder(model).SetNegativeButtonText("Back");
    EXPECT_EQ(model->titleText, "Shared");
    EXPECT_EQ(model->negativeButtonText, "Back");
    EXPECT_NE(CommonPopupBuilder(nullptr).Build(), nullptr) << "no model: a fresh one";
}

} // namespace
