/*
 * Exercises the CanvasUtil helpers against real engine components on a small canvas, covering
 * visibility, flipping, recolouring, layout refresh, scrolling and placeholder hiding. Each test
 * builds its objects under the canvas that the fixture creates, calls a helper, then reads the
 * changed fields straight back from the component. Several tests call a helper repeatedly on one
 * object, so later expectations depend on the state that earlier calls left behind.
 */
#include "ui/widgets/CanvasUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using UI::CanvasUtil;

// Googletest constructs a new fixture object for each test, so the canvas and everything placed
// under it start afresh and tests can run in any order.
class CanvasUtilTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }
    // Parents the label to the canvas, so it can be used only after SetUp has assigned that
    // pointer.
    engine::Text* MakeText(const char* name) {
        return MakeRect(name, canvas, {0, 0, 300, 60})->GetGameObject()->AddComponent<engine::Text>();
    }
    engine::RectTransform* canvas = nullptr;
};

TEST_F(CanvasUtilTest, SetVisibleFadesAndGatesTouches) {
    auto* group = MakeRect("Group", canvas, {0, 0, 100, 100})->GetGameObject()->AddComponent<engine::CanvasGroup>();
    CanvasUtil::SetVisible(group, false);
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->blocksRaycasts);
    CanvasUtil::SetVisible(group, true);
    EXPECT_EQ(group->Alpha(), 1);
    EXPECT_TRUE(group->blocksRaycasts);

    engine::Image* image = MakeImage("Image", canvas, {0, 0, 10, 10});
    // Three different channel values make any change to the tint show up, and the half alpha tells
    // restoring apart from setting: showing the image again must give alpha 1, not the earlier
    // 0.5.
    image->color = Color{0.2f, 0.4f, 0.6f, 0.5f};
    CanvasUtil::SetVisible(image, false);
    EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, 0}));
    EXPECT_FALSE(image->raycastTarget);
    CanvasUtil::SetVisible(image, true);
    EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, 1})) << "the colour itself is kept";
    EXPECT_TRUE(image->raycastTarget);
    // The casts pick the overload, since a bare nullptr would fit both pointer types. No
    // expectation follows; the calls pass by returning without a crash.
    CanvasUtil::SetVisible(static_cast<engine::CanvasGroup*>(nullptr), true);
    CanvasUtil::SetVisible(static_cast<engine::Graphic*>(nullptr), true);
}

TEST_F(CanvasUtilTest, FlipYNegatesTheMagnitude) {
    engine::Image* image = MakeImage("Arrow", canvas, {0, 0, 10, 10});
    // Starting from a negative y shows that the flag sets the sign outright: false turns -3 into 3
    // instead of leaving it, while x and z stay as they were.
    image->GetTransform()->SetLocalScale({2, -3, 1});
    CanvasUtil::FlipY(image, false);
    EXPECT_EQ(image->GetTransform()->LocalScale(), (engine::Vector3{2, 3, 1}));
    CanvasUtil::FlipY(image, true);
    CanvasUtil::FlipY(image, true);
    EXPECT_EQ(image->GetTransform()->LocalScale(), (engine::Vector3{2, -3, 1})) << "flipping twice is one flip";
}

TEST_F(CanvasUtilTest, ChangeColorReadsCodesAndLeavesBlankOrBadOnes) {
    engine::Text* text = MakeText("Label");
    text->outlineColor = Color{0, 0, 1, 1};
    text->underlayColor = Color{0, 1, 0, 1};
    // The codes go to the face, outline and underlay in that order. An empty string and one of
    // only spaces both count as blank. Red is 0x4E, or 78 of 255, about 0.306, hence the
    // tolerance.
    CanvasUtil::ChangeColor(text, "#4E545E", "", "  ");
    EXPECT_NEAR(text->color.r, 0x4E / 255.0f, 1e-5);
    EXPECT_EQ(text->outlineColor, (Color{0, 0, 1, 1})) << "blank keeps the outline";
    EXPECT_EQ(text->underlayColor, (Color{0, 1, 0, 1})) << "blank keeps the shadow";
    // Colour names are accepted as well as hex, and an eight-digit code carries alpha in its last
    // pair: 0x80 is 128 of 255, about 0.502.
    CanvasUtil::ChangeColor(text, "red", "#00000080", "white");
    EXPECT_EQ(text->color, (Color{1, 0, 0, 1}));
    EXPECT_NEAR(text->outlineColor.a, 0x80 / 255.0f, 1e-5);
    EXPECT_EQ(text->underlayColor, (Color{1, 1, 1, 1}));
    // The capture has to exist before the call so that it can record the warning, which must quote
    // the rejected code.
    engine::LogCapture capture;
    CanvasUtil::ChangeColor(text, "#nothex", "", "");
    EXPECT_EQ(text->color, (Color{1, 0, 0, 1})) << "a code that does not parse keeps the colour";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "#nothex"));

    // This overload takes colours instead of codes, and a clear one plays the part of a blank. The
    // outline must therefore still have the alpha set by "#00000080" above.
    CanvasUtil::ChangeColor(text, Color{0, 0, 0, 1}, Color::Clear(), Color{1, 0, 1, 1});
    EXPECT_EQ(text->color, (Color{0, 0, 0, 1}));
    EXPECT_NEAR(text->outlineColor.a, 0x80 / 255.0f, 1e-5) << "a clear colour changes nothing";
    EXPECT_EQ(text->underlayColor, (Color{1, 0, 1, 1}));
}

TEST_F(CanvasUtilTest, OutlineAndShadowChangesKeepAHiddenLabelHidden) {
    engine::Text* shown = MakeText("Shown");
    CanvasUtil::ChangeOutlineColor(shown, Color{1, 0, 0, 1});
    CanvasUtil::ChangeShadowColor(shown, Color{0, 0, 1, 1});
    EXPECT_EQ(shown->outlineColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(shown->underlayColor, (Color{0, 0, 1, 1}));
    EXPECT_TRUE(shown->GetGameObject()->ActiveSelf());
    engine::Text* hidden = MakeText("Hidden");
    // Deactivated before the recolouring, so the check catches a helper that switches the object
    // on as a side effect.
    hidden->GetGameObject()->SetActive(false);
    CanvasUtil::ChangeOutlineColor(hidden, Color{1, 0, 0, 1});
    EXPECT_FALSE(hidden->GetGameObject()->ActiveSelf());
}

TEST_F(CanvasUtilTest, ImageOutlineChangesEveryOutlineEffect) {
    engine::Image* image = MakeImage("Badge", canvas, {0, 0, 10, 10});
    auto* first = image->GetGameObject()->AddComponent<engine::Outline>();
    auto* second = image->GetGameObject()->AddComponent<engine::Outline>();
    // Its colour is never assigned here, so the expected half-transparent black is the component's
    // default.
    auto* shadow = image->GetGameObject()->AddComponent<engine::Shadow>();
    CanvasUtil::ChangeOutlineColor(image, Color{1, 1, 0, 1});
    EXPECT_EQ(first->effectColor, (Color{1, 1, 0, 1}));
    EXPECT_EQ(second->effectColor, (Color{1, 1, 0, 1}));
    EXPECT_EQ(shadow->effectColor, (Color{0, 0, 0, 0.5f})) << "a plain shadow is not an outline";
}

TEST_F(CanvasUtilTest, RefreshLayoutRebuildsFittersAndGroupsAtOnce) {
    engine::RectTransform* box = MakeRect("Box", canvas, {0, 0, 400, 10});
    auto* layout = box->GetGameObject()->AddComponent<engine::VerticalLayoutGroup>();
    // With height control off, the lines keep their own heights, and the fitter should size the
    // box to 50 + 70 = 120 in place of its initial 10.
    layout->SetChildControlHeight(false);
    auto* fitter = box->GetGameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    MakeRect("Line1", box, {0, 0, 400, 50});
    MakeRect("Line2", box, {0, 0, 400, 70});
    // Called on the canvas, not the box, so the rebuild has to reach layout components further
    // down the hierarchy.
    CanvasUtil::RefreshLayout(canvas);
    EXPECT_FLOAT_EQ(box->GetRect().height, 120) << "sized in the same frame, before any canvas update";
}

TEST_F(CanvasUtilTest, MoveScrollPutsTheTargetNearTheMiddle) {
    engine::RectTransform* view = MakeRect("View", canvas, {0, 0, 400, 600});
    engine::RectTransform* content = MakeRect("Content", view, {0, 0, 400, 2000});
    auto* scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetViewport(view);
    engine::RectTransform* target = MakeRect("Target", content, {0, 1000, 400, 100});
    CanvasUtil::MoveScroll(scroll, target);
    // 300 is half the view's height and 2000 - 600 = 1400 is the distance the content can travel.
    // An anchored y of 1000, for example, would give 700 / 1400 - 0.1 = 0.4. Clamping keeps
    // targets near either end within the 0 to 1 scroll range.
    const float expected = (target->AnchoredPosition().y - 300) / (2000 - 600) - 0.1f;
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), std::clamp(expected, 0.0f, 1.0f), 1e-4);
}

TEST_F(CanvasUtilTest, PlaceholderHidesWhileTheFieldIsSelected) {
    auto* field = MakeImage("Name", canvas, {100, 100, 400, 80})->GetGameObject()->AddComponent<engine::InputField>();
    engine::Text* placeholder = MakeText("Placeholder");
    field->SetPlaceholder(placeholder);
    CanvasUtil::SetSelectedHidePlaceHolder(field);
    // Selection goes through the event system, so the helper must react to select and deselect
    // events; the test never touches the placeholder's alpha itself.
    events->SetSelectedGameObject(field->GetGameObject());
    EXPECT_EQ(placeholder->color.a, 0);
    events->SetSelectedGameObject(nullptr);
    EXPECT_EQ(placeholder->color.a, 1);
}

} // namespace
