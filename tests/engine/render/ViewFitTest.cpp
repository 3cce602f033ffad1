#include "engine/render/ViewFit.h"

#include <gtest/gtest.h>
#include <optional>

namespace engine {
namespace {

// The game's 1080 x 1920 screen in windows of other sizes: the scale that fits it whole, bars on the sides left
// over, and window points (y down) back onto the screen (y up). A wrong mapping makes every tap land beside the
// button the player sees.
TEST(ViewFitTest, FitsThePortraitScreenAndMapsWindowPointsBack) {
    struct Case {
        const char* name;
        int windowWidth;
        int windowHeight;
        float scale;
        float offsetX;
        float offsetY;
        Vector2 windowPoint;
        Vector2 screenPoint;
    };
    for (const Case& c : {
             Case{"half size", 540, 960, 0.5f, 0, 0, {0, 0}, {0, 1920}},
             Case{"half size, bottom right", 540, 960, 0.5f, 0, 0, {540, 960}, {1080, 0}},
             Case{"half size, middle", 540, 960, 0.5f, 0, 0, {270, 480}, {540, 960}},
             Case{"wide window: bars left and right", 1920, 1080, 0.5625f, 656.25f, 0, {960, 540}, {540, 960}},
             Case{"tall window: bars above and below", 540, 1200, 0.5f, 0, 120, {270, 600}, {540, 960}},
             Case{"the same size", 1080, 1920, 1, 0, 0, {100, 1820}, {100, 100}},
         }) {
        SCOPED_TRACE(c.name);
        ViewFit fit = ViewFit::Of(1080, 1920, c.windowWidth, c.windowHeight);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_FLOAT_EQ(fit.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(fit.offsetY, c.offsetY);
        Vector2 mapped = fit.WindowToSource(c.windowPoint);
        EXPECT_NEAR(mapped.x, c.screenPoint.x, 1e-3);
        EXPECT_NEAR(mapped.y, c.screenPoint.y, 1e-3);
        Vector2 back = fit.ToTarget(c.screenPoint);
        EXPECT_NEAR(back.x, c.windowPoint.x, 1e-3);
        EXPECT_NEAR(static_cast<float>(c.windowHeight) - back.y, c.windowPoint.y, 1e-3);
    }
}

TEST(ViewFitTest, PointsOnTheBarsAreOffThePictureAndDragsClampOntoIt) {
    ViewFit fit = ViewFit::Of(1080, 1920, 1920, 1080);
    EXPECT_FALSE(fit.Shows(fit.WindowToSource({100, 500}))) << "the left bar";
    EXPECT_FALSE(fit.Shows(fit.WindowToSource({1800, 500}))) << "the right bar";
    EXPECT_TRUE(fit.Shows(fit.WindowToSource({960, 500})));
    Vector2 clamped = fit.ClampToSource(fit.WindowToSource({100, -50}));
    EXPECT_TRUE(fit.Shows(clamped));
    EXPECT_FLOAT_EQ(clamped.x, 0);
    EXPECT_NEAR(clamped.y, 1920, 0.01);

    // A window minimised to nothing must not divide by zero.
    ViewFit none = ViewFit::Of(1080, 1920, 0, 0);
    EXPECT_GT(none.scale, 0);
}

// A mask's rectangle, cut to the picture in the target: what both painters clip to. A clip that spilled onto a bar
// would paint the game over the black bars of a wide window.
TEST(ViewFitTest, ClipsAreCutToThePictureInTheTarget) {
    const ViewFit fit = ViewFit::Of(1080, 1920, 1920, 1080); // scale 0.5625, bars 656.25 wide
    struct Case {
        const char* name;
        std::optional<Rect> clip;
        Rect expected;
    };
    for (const Case& c : {
             Case{"no clip: the whole picture", std::nullopt, {656.25f, 0, 607.5f, 1080}},
             Case{"inside", Rect{0, 0, 540, 960}, {656.25f, 0, 303.75f, 540}},
             Case{"reaching past the picture", Rect{-100, 1800, 2000, 500}, {656.25f, 1012.5f, 607.5f, 67.5f}},
         }) {
        SCOPED_TRACE(c.name);
        const Rect area = fit.ClipInTarget(c.clip);
        EXPECT_NEAR(area.x, c.expected.x, 1e-3);
        EXPECT_NEAR(area.y, c.expected.y, 1e-3);
        EXPECT_NEAR(area.width, c.expected.width, 1e-3);
        EXPECT_NEAR(area.height, c.expected.height, 1e-3);
    }
    const Rect beside = fit.ClipInTarget(Rect{2000, 0, 100, 100});
    EXPECT_EQ(beside.width, 0) << "a clip beside the picture leaves nothing, and no negative size";
}

} // namespace
} // namespace engine
