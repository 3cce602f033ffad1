/*
 * Checks the sizes an image reports and the range of its fill amount. Sprites here carry only a
 * name, pixel size and density, which is all that sizing needs. The native size feeds two paths:
 * an explicit resize of the image's own rect, and the preferred size that a layout group reads on
 * the next Step.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace engine {
namespace {

using ImageTest = testing_support::UiFixture;

SpritePtr MakeSprite(Vector2 pixels, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "icon";
    sprite->sizePixels = pixels;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

// Native size is sprite pixels times the canvas reference density divided by the sprite's density.
// With 200x100 pixels and a reference of 100, a sprite density of 200 gives 100x50; raising the
// reference to 200 as well brings back 200x100.
TEST_F(ImageTest, NativeSizeScalesSpritePixelsByTheCanvasPixelsPerUnit) {
    RectTransform* canvas = MakeCanvas();
    Image* image = MakeImage("Icon", canvas, {0, 0, 10, 10});
    EXPECT_EQ(image->NativeSize(), (Vector2{0, 0})) << "no sprite, no native size";
    image->SetSprite(MakeSprite({200, 100}, 100));
    EXPECT_EQ(image->NativeSize(), (Vector2{200, 100}));
    image->SetSprite(MakeSprite({200, 100}, 200));
    EXPECT_EQ(image->NativeSize(), (Vector2{100, 50})) << "a high-density sprite is drawn smaller";
    // A plain field write with no notification, so NativeSize has to read the scaler at the time
    // of the call and not keep an earlier result.
    canvas->GetGameObject()->GetComponent<CanvasScaler>()->referencePixelsPerUnit = 200;
    EXPECT_EQ(image->NativeSize(), (Vector2{200, 100}));

    image->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform()->GetRect().Size(), (Vector2{200, 100})) << "even with stretched anchors";
}

TEST_F(ImageTest, SpritesGiveTheirSizeToALayoutGroup) {
    RectTransform* row = MakeRect("Row", MakeCanvas(), {0, 0, 1000, 100});
    auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    // Without this the 800 units left over in the 1000-wide row would be shared out, and the
    // widths would no longer equal the sprites' 120 and 80.
    group->SetChildForceExpandWidth(false);
    Image* a = MakeImage("A", row, {0, 0, 1, 1});
    Image* b = MakeImage("B", row, {0, 0, 1, 1});
    a->SetSprite(MakeSprite({120, 50}, 100));
    b->SetSprite(MakeSprite({80, 50}, 100));
    Step();
    EXPECT_EQ(b->GetRectTransform()->GetWorldCorners()[0].x, 120);
    EXPECT_EQ(b->GetRectTransform()->GetRect().width, 80);

    b->SetSprite(MakeSprite({300, 50}, 100));
    Step();
    EXPECT_EQ(b->GetRectTransform()->GetRect().width, 300) << "a new sprite lays the row out again";
}

TEST_F(ImageTest, FillAmountStaysInRange) {
    LogCapture log;
    Image* image = MakeImage("Bar", MakeCanvas(), {0, 0, 10, 10});
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->FillAmount(), 1);
    image->SetFillAmount(-0.5f);
    EXPECT_EQ(image->FillAmount(), 0);
    // NaN compares false with both bounds, so an ordinary clamp doesn't settle it; it needs a case
    // of its own.
    image->SetFillAmount(NAN);
    EXPECT_EQ(image->FillAmount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "fill amount NaN"));
}

} // namespace
} // namespace engine
