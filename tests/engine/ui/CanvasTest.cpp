/*
 * Exercises how a canvas maps its units to screen pixels, and how nested canvases and canvas
 * groups depend on what is above them. A CanvasScaler derives a scale factor from the screen and
 * its reference resolution; the canvas takes it as its scale and resizes its rect so that rect
 * times scale still covers the screen. The layout tests measure after a Step, a forced update or a
 * resolution change, since writing a scaler field is not itself an update.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

using CanvasTest = testing_support::UiFixture;

struct ScaleCase {
    const char* name;
    Vector2 screen;
    CanvasScaler::ScreenMatchMode mode;
    // Blend weight: 0 follows the width ratio, 1 the height ratio. Expand and Shrink choose by
    // size, and their cases leave it at 0.
    float match;
    float scale;
};

TEST_F(CanvasTest, ScalerFitsTheReferenceResolutionToTheScreen) {
    // The reference is 1080 x 1920. A 2160 x 1920 screen has a width ratio of 2 and a height ratio
    // of 1: a half blend gives 2^0.5 * 1^0.5 = 1.414, where a plain average would give 1.5; Expand
    // takes 1 and Shrink 2. For 1080 x 2400 matched on height, 2400 / 1920 = 1.25.
    const ScaleCase cases[] = {
        {"reference screen", {1080, 1920}, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 1},
        {"half size", {540, 960}, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 0.5f},
        {"taller phone, width matched", {1080, 2400}, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 1},
        {"taller phone, height matched", {1080, 2400}, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1.25f},
        {"blend halfway sits between the scales in log space",
         {2160, 1920},
         CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         std::sqrt(2.0f)},
        {"expand takes the smaller scale", {2160, 1920}, CanvasScaler::ScreenMatchMode::Expand, 0, 1},
        {"shrink takes the larger scale", {2160, 1920}, CanvasScaler::ScreenMatchMode::Shrink, 0, 2},
    };
    RectTransform* rect = MakeCanvas();
    auto* canvas = rect->GetGameObject()->GetComponent<Canvas>();
    auto* scaler = rect->GetGameObject()->GetComponent<CanvasScaler>();
    for (const ScaleCase& c : cases) {
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        Screen::SetResolution(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        Canvas::ForceUpdateCanvases(); // the scaler's settings changed with the same screen
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.name;
        // The rect is in canvas units, pixels divided by scale: on the half-size screen 540 / 0.5
        // gives 1080 again.
        EXPECT_NEAR(rect->GetRect().width, c.screen.x / c.scale, 1e-2f) << c.name;
        EXPECT_NEAR(rect->GetRect().height, c.screen.y / c.scale, 1e-2f) << c.name;
        // World corners come out in pixels; index 0 is the corner at the origin and index 2 the
        // one diagonally opposite.
        auto corners = rect->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, 0, 1e-2f) << c.name << ": the canvas covers the screen";
        EXPECT_NEAR(corners[2].x, c.screen.x, 1e-2f) << c.name;
        EXPECT_NEAR(corners[2].y, c.screen.y, 1e-2f) << c.name;
    }
}

TEST_F(CanvasTest, ScalerSettingsAreReadEachFrame) {
    RectTransform* rect = MakeCanvas();
    auto* scaler = rect->GetGameObject()->GetComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2;
    Step();
    // 1080 x 1920 pixels at a fixed factor of 2 leave 540 x 960 units. The z scale stays 1.
    EXPECT_EQ(rect->GetRect().Size(), (Vector2{540, 960}));
    EXPECT_EQ(rect->LocalScale(), (Vector3{2, 2, 1}));
}

TEST_F(CanvasTest, StretchedPanelsFollowAScreenChange) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0, 0, 0});
    // Anchoring to opposite corners ties the panel to the full canvas, and the offsets then inset
    // it by 20 units per side.
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetOffsetMin({20, 20});
    panel->SetOffsetMax({-20, -20});
    Screen::SetResolution(1440, 2560); // width matched: scale 4/3, canvas still 1080 wide
    // Read without a Step, so the corners must already reflect the new screen. 20 units are 26.67
    // px, which puts the right edge at 1440 - 26.67 = 1413.33.
    auto corners = panel->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 20 * 4.0f / 3.0f, 1e-2f);
    EXPECT_NEAR(corners[2].x, 1440 - 20 * 4.0f / 3.0f, 1e-2f);
    EXPECT_NEAR(corners[2].y, 2560 - 20 * 4.0f / 3.0f, 1e-2f);
}

TEST_F(CanvasTest, BadScreenOrReferenceSizesAreRefused) {
    LogCapture log;
    RectTransform* rect = MakeCanvas();
    Screen::SetResolution(0, 100);
    // The size is refused as a whole: the valid 100 is not taken either.
    EXPECT_EQ(CanvasScaler::ScreenSize(), (Vector2{Screen::kDefaultWidth, Screen::kDefaultHeight}));
    rect->GetGameObject()->GetComponent<CanvasScaler>()->referenceResolution = {0, 0};
    Step();
    // Dividing by a zero reference gives no usable ratio, so the factor falls back to 1.
    EXPECT_EQ(rect->GetGameObject()->GetComponent<Canvas>()->ScaleFactor(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Screen size"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "reference resolution"));
}

TEST_F(CanvasTest, NestedCanvasesSortWithTheirParentUnlessTheyOverride) {
    RectTransform* root = MakeCanvas("Root", 5);
    auto* inner = MakeRect("Inner", root, {0, 0, 10, 10})->GetGameObject()->AddComponent<Canvas>();
    // Has no effect until overrideSorting is set; up to then the root's 5 counts.
    inner->sortingOrder = 50;
    EXPECT_FALSE(inner->IsRootCanvas());
    EXPECT_EQ(inner->RootCanvas(), root->GetGameObject()->GetComponent<Canvas>());
    EXPECT_EQ(inner->EffectiveSortingOrder(), 5);
    inner->overrideSorting = true;
    EXPECT_EQ(inner->EffectiveSortingOrder(), 50);
}

TEST_F(CanvasTest, CanvasGroupsCombineDownTheTree) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* outer = MakeRect("Outer", canvas, {0, 0, 100, 100});
    RectTransform* inner = MakeRect("Inner", outer, {0, 0, 100, 100});
    Image* image = inner->GetGameObject()->AddComponent<Image>();
    image->color = {1, 1, 1, 0.8f};
    auto* outerGroup = outer->GetGameObject()->AddComponent<CanvasGroup>();
    auto* innerGroup = inner->GetGameObject()->AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    outerGroup->interactable = false;

    // The groups multiply to 0.5 * 0.5 = 0.25, and the image draws at 0.8 * 0.25 = 0.2. A single
    // non-interactable group further up is enough to forbid interaction.
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(inner->GetGameObject()), 0.25f);
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.2f);
    EXPECT_FALSE(CanvasGroup::GroupsAllowInteraction(inner->GetGameObject()));

    // Cuts the outer group off, so both its alpha and its interactable flag drop out and inner's
    // own 0.5 remains.
    innerGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(inner->GetGameObject()), 0.5f);
    EXPECT_TRUE(CanvasGroup::GroupsAllowInteraction(inner->GetGameObject()));

    innerGroup->ignoreParentGroups = false;
    outerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(inner->GetGameObject()), 0.5f) << "a disabled group has no say";
    EXPECT_TRUE(CanvasGroup::GroupsAllowInteraction(inner->GetGameObject()));

    // Alpha is clamped, so 3 is stored as 1.
    innerGroup->SetAlpha(3);
    EXPECT_FLOAT_EQ(innerGroup->Alpha(), 1);
}

} // namespace
} // namespace engine
