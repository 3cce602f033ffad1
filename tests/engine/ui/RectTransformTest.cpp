/*
 * Builds small trees of rects and checks where anchors, pivot, size delta and anchored position
 * put them, against numbers worked out by hand. MakeParent gives the reference frame and MakeRect
 * hangs children in it. WorldRect then reads a child's corners back as a rect, and ExpectRect
 * compares that with the expected one. Later tests change the parent, the scale, the hierarchy or
 * the child's own position and read the same values again, so they also show that results follow a
 * change made elsewhere in the tree.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

using RectTransformTest = testing_support::EngineFixture;

// The cast holds because CreateWith makes the object with a RectTransform as its transform. With a
// null parent the rect is a root, and its world corners depend on its own values alone.
RectTransform* MakeRect(const std::string& name, Transform* parent = nullptr) {
    return static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->GetTransform());
}

// A 400x200 parent centred on the origin, so world corners read as positions in the parent.
RectTransform* MakeParent() {
    RectTransform* parent = MakeRect("Parent");
    parent->SetSizeDelta({400, 200});
    return parent;
}

// The float results come from several multiplications and sums, so the edges are compared within
// 1e-3. The text names the table row or step, since many checks share these four lines.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// Corner 0 is the lower left and corner 2 the upper right, so two corners are enough while nothing
// is rotated. For a rotated rect this would not describe the shape.
Rect WorldRect(const RectTransform* rect) {
    auto c = rect->GetWorldCorners();
    return Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
}

// The size is the anchor box plus sizeDelta, and the pivot lands at the same fraction of the
// anchor box, moved by anchoredPosition. For the stretch along the top, the box is 400x0 at y =
// 100, so the size is 400x30. The pivot lies at (0, 100 - 10) = (0, 90), and with pivot y = 1 the
// rect spans y 60 to 90.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
    // Measured from the rect's own pivot, so it starts at -pivot * size: pivot (1, 1) with size
    // 50x20 gives (-50, -20).
    Rect localRect; // GetRect()
    Rect inParent;  // world corners, the parent spanning -200..200 x -100..100
};

TEST_F(RectTransformTest, AnchorsPivotAndStretchPlaceTheRectInItsParent) {
    const AnchorCase cases[] = {
        {"centred point anchors",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, -25, 100, 50},
         {-50, -25, 100, 50}},
        {"bottom-left corner, pivot at its own corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {30, 40},
         {0, 0, 30, 40},
         {-190, -80, 30, 40}},
        {"top-right corner, pivot top-right, moved inward",
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -5},
         {50, 20},
         {-50, -20, 50, 20},
         {145, 75, 50, 20}},
        {"full stretch fills the parent",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-200, -100, 400, 200},
         {-200, -100, 400, 200}},
        {"full stretch inset 10 each side",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {-190, -90, 380, 180},
         {-190, -90, 380, 180}},
        {"horizontal stretch along the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {0, 30},
         {-200, -30, 400, 30},
         {-200, 60, 400, 30}},
        {"stretch with the pivot off centre moves by the anchored position from the pivot point",
         {0, 0},
         {1, 1},
         {0, 0},
         {15, 5},
         {-30, -10},
         {0, 0, 370, 190},
         {-185, -95, 370, 190}},
        {"anchor box on the right half",
         {0.5f, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-100, -100, 200, 200},
         {0, -100, 200, 200}},
    };
    for (const AnchorCase& c : cases) {
        // Every row gets a new parent and child, so no value set for one row can carry over into
        // the next.
        RectTransform* parent = MakeParent();
        RectTransform* rect = MakeRect("Child", parent);
        // The size delta and anchored position are measured against the anchors and pivot, so
        // those two are set first.
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rect->GetRect(), c.localRect, std::string(c.name) + ": local rect");
        ExpectRect(WorldRect(rect), c.inParent, std::string(c.name) + ": in parent");
        // Reading the corners must not disturb the stored position, so it is read back after both
        // rect checks.
        EXPECT_NEAR(rect->AnchoredPosition().x, c.anchoredPosition.x, 1e-3f) << c.name;
        EXPECT_NEAR(rect->AnchoredPosition().y, c.anchoredPosition.y, 1e-3f) << c.name;
        GameObject::DestroyImmediate(parent->GetGameObject());
    }
}

// The size delta is offsetMax - offsetMin: -30 - 10 = -40 across and -40 - 20 = -60 up. The
// off-centre pivot matters because the offsets then also shift the anchored position, here to (0,
// -25). A conversion that assumed a centred pivot would put the edges elsewhere.
TEST_F(RectTransformTest, OffsetsAreTheEdgesRelativeToTheAnchorBox) {
    RectTransform* parent = MakeParent();
    RectTransform* rect = MakeRect("Child", parent);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.25f, 0.75f});

    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    EXPECT_NEAR(rect->OffsetMin().x, 10, 1e-3f);
    EXPECT_NEAR(rect->OffsetMin().y, 20, 1e-3f);
    EXPECT_NEAR(rect->OffsetMax().x, -30, 1e-3f);
    EXPECT_NEAR(rect->OffsetMax().y, -40, 1e-3f);
    EXPECT_NEAR(rect->SizeDelta().x, -40, 1e-3f);
    EXPECT_NEAR(rect->SizeDelta().y, -60, 1e-3f);
    ExpectRect(WorldRect(rect), Rect::MinMax(-190, -80, 170, 60), "edges inset by the offsets");

    // Setting one edge leaves the other where it was.
    rect->SetOffsetMin({0, 0});
    ExpectRect(WorldRect(rect), Rect::MinMax(-200, -100, 170, 60), "after moving the lower-left edge");
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentRectChanges) {
    RectTransform* parent = MakeParent();
    RectTransform* stretched = MakeRect("Stretched", parent);
    stretched->SetAnchors({0, 0}, {1, 1});
    stretched->SetSizeDelta({-20, -20});
    RectTransform* cornered = MakeRect("Cornered", stretched);
    cornered->SetAnchors({1, 0}, {1, 0});
    cornered->SetPivot({1, 0});
    cornered->SetSizeDelta({40, 40});
    cornered->SetAnchoredPosition({-5, 5});

    // Nothing is called on the children after this, so their corners must be worked out again from
    // the new parent size. The stretched child becomes 600 - 20 by 300 - 20. Its lower right
    // corner is then (290, -140), and the grandchild's pivot sits (-5, 5) from there, at (285,
    // -135).
    parent->SetSizeDelta({600, 300});
    ExpectRect(WorldRect(stretched), Rect::MinMax(-290, -140, 290, 140), "stretched child takes the new size");
    ExpectRect(WorldRect(cornered), Rect::MinMax(245, -135, 285, -95), "grandchild stays in its corner");
    EXPECT_EQ(cornered->AnchoredPosition(), (Vector2{-5, 5}));

    parent->SetPivot({0, 0}); // moves the parent's rect up and right of its position
    ExpectRect(WorldRect(stretched), Rect::MinMax(10, 10, 590, 290), "after the parent's pivot moved");
}

// The child spans -40..60 by -30..70 in the parent. Scaling by (2, 0.5) and adding (1000, 500)
// gives 920..1120 by 485..535.
TEST_F(RectTransformTest, WorldCornersApplyScaleAndPosition) {
    RectTransform* parent = MakeParent();
    parent->SetLocalPosition({1000, 500, 0});
    parent->SetLocalScale({2, 0.5f, 1});
    RectTransform* rect = MakeRect("Child", parent);
    rect->SetSizeDelta({100, 100});
    rect->SetAnchoredPosition({10, 20});
    ExpectRect(WorldRect(rect), Rect::MinMax(920, 485, 1120, 535), "scaled parent");

    // A child's own scale works around its pivot at x = 10: the half width shrinks from 50 to 25,
    // so it spans -15..35 in the parent and 970..1070 in the world.
    rect->SetLocalScale({0.5f, 1, 1});
    ExpectRect(WorldRect(rect), Rect::MinMax(970, 485, 1070, 535), "scaled child and parent");
    EXPECT_TRUE(rect->ContainsWorldPoint({1000, 500}));
    // This point lay inside before the child was scaled, so the hit test has to use the child's
    // scale too.
    EXPECT_FALSE(rect->ContainsWorldPoint({960, 500}));
}

// The second argument of SetParent chooses what survives the move: false keeps the anchored values
// and lets the world place change, true keeps the world place and rewrites the anchored position.
TEST_F(RectTransformTest, ReparentingKeepsAnchorsOrWorldPlaceAsAsked) {
    RectTransform* a = MakeParent();
    RectTransform* b = MakeRect("B");
    b->SetSizeDelta({1000, 1000});
    b->SetLocalPosition({3000, 0, 0});

    RectTransform* keepAnchored = MakeRect("KeepAnchored", a);
    keepAnchored->SetAnchors({0, 0}, {0, 0});
    keepAnchored->SetAnchoredPosition({10, 10});
    // The lower left corner of b is at (2500, -500). The pivot goes 10 in from it, and the default
    // 100x100 size with a centred pivot reaches 50 to either side, giving 2460..2560.
    keepAnchored->GetTransform()->SetParent(b, false);
    EXPECT_EQ(keepAnchored->AnchoredPosition(), (Vector2{10, 10}));
    ExpectRect(WorldRect(keepAnchored), Rect::MinMax(2460, -540, 2560, -440), "placed from b's corner");

    RectTransform* keepWorld = MakeRect("KeepWorld", a);
    keepWorld->SetAnchors({0, 0}, {0, 0});
    keepWorld->SetAnchoredPosition({10, 10});
    Rect before = WorldRect(keepWorld);
    keepWorld->SetParent(b, true);
    ExpectRect(WorldRect(keepWorld), before, "world place kept");
    // World x -190 is local -3190 in b; from b's lower-left corner at -500 that is -2690.
    EXPECT_NEAR(keepWorld->AnchoredPosition().x, -2690, 1e-2f);

    RectTransform* stretched = MakeRect("Stretched", a);
    stretched->SetAnchors({0, 0}, {1, 1});
    stretched->SetSizeDelta({0, 0});
    stretched->SetParent(b, false);
    EXPECT_EQ(stretched->GetRect().Size(), (Vector2{1000, 1000})) << "a stretched rect takes its new parent's size";
}

TEST_F(RectTransformTest, MovingThroughTheTransformUpdatesTheAnchoredPosition) {
    RectTransform* parent = MakeParent();
    RectTransform* rect = MakeRect("Child", parent);
    rect->SetAnchors({0, 0}, {0, 0});
    // The world origin is the parent's centre. Seen from the anchor at the parent's lower left
    // corner, (-200, -100), that is (200, 100).
    rect->SetPosition({0, 0, 0});
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{200, 100}));
}

TEST_F(RectTransformTest, SizingHelpersWorkFromTheCurrentAnchors) {
    RectTransform* parent = MakeParent();
    RectTransform* rect = MakeRect("Child", parent);
    // The anchor box is the left half of the parent, 200x200. A wanted size is stored as its
    // difference from the box: 150 - 200 = -50 and 50 - 200 = -150.
    rect->SetAnchors({0, 0}, {0.5f, 1});
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    EXPECT_EQ(rect->GetRect().Size(), (Vector2{150, 50}));
    EXPECT_EQ(rect->SizeDelta(), (Vector2{-50, -150}));

    // Each call settles one axis and leaves the other alone. Top with inset 10 and size 40 gives y
    // 50..90 below the parent's top at 100, and that span must survive the Left and Right calls.
    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 60);
    ExpectRect(WorldRect(rect), Rect::MinMax(-180, 50, -120, 90), "inset from the top-left");
    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 0, 60);
    ExpectRect(WorldRect(rect), Rect::MinMax(140, 50, 200, 90), "flush with the right edge");
}

TEST_F(RectTransformTest, NonFiniteValuesAreRefusedAndLogged) {
    LogCapture log;
    RectTransform* rect = MakeRect("Child", MakeParent());
    // One bad component refuses the whole vector: the valid height of 10 is not taken either. The
    // expected values below are therefore the defaults of a new rect, with one warning for each
    // refused call.
    rect->SetSizeDelta({NAN, 10});
    rect->SetAnchoredPosition({INFINITY, 0});
    rect->SetAnchorMin({NAN, NAN});
    EXPECT_EQ(rect->SizeDelta(), (Vector2{100, 100}));
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(rect->AnchorMin(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

} // namespace
} // namespace engine
