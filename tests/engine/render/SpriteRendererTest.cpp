/*
 * Pins the world box that SpriteRenderer::GetBounds reports under different pivots, flips and
 * transforms. A parameterised test builds one object per table row, sets its transform and
 * renderer fields, then compares the corners of the box. A second test places the renderer under a
 * moved and scaled parent and reads the bounds before and after a sprite is assigned, so the
 * result has to follow the renderer's current state.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <ostream>

namespace engine {
namespace {

struct BoundsCase {
    const char* name;
    Vector2 pivot;
    bool flipX;
    bool flipY;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
    Vector2 expectedMin;
    Vector2 expectedMax;

    // GoogleTest finds this by argument-dependent lookup and prints the case name on a failure;
    // without it the struct would be dumped as raw bytes.
    friend void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }
};

class SpriteRendererBoundsTest : public testing_support::EngineFixture,
                                 public testing::WithParamInterface<BoundsCase> {};

// A 200 x 100 px sprite at 100 px per unit: 2 x 1 world units.
TEST_P(SpriteRendererBoundsTest, FollowSizePivotFlipAndTransform) {
    const BoundsCase& c = GetParam();
    auto sprite = std::make_shared<Sprite>();
    sprite->sizePixels = {200, 100};
    sprite->pivot = c.pivot;
    GameObject* object = GameObject::Create("s");
    object->GetTransform()->SetLocalPosition(c.position);
    object->GetTransform()->SetLocalEulerAngles(c.euler);
    object->GetTransform()->SetLocalScale(c.scale);
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->flipX = c.flipX;
    renderer->flipY = c.flipY;

    Bounds b = renderer->GetBounds();
    // Rotation leaves small float errors in the corners, so they are compared with a margin
    // instead of exactly.
    EXPECT_NEAR(b.Min().x, c.expectedMin.x, 1e-5);
    EXPECT_NEAR(b.Min().y, c.expectedMin.y, 1e-5);
    EXPECT_NEAR(b.Max().x, c.expectedMax.x, 1e-5);
    EXPECT_NEAR(b.Max().y, c.expectedMax.y, 1e-5);
    EXPECT_FLOAT_EQ(b.center.z, c.position.z);
}

const Vector3 kOne = Vector3::One();

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteRendererBoundsTest,
    testing::Values(BoundsCase{"CentredPivot", {0.5f, 0.5f}, false, false, {1, 1, 3}, {}, kOne, {0, 0.5f}, {2, 1.5f}},
                    BoundsCase{"CornerPivot", {0, 0}, false, false, {}, {}, kOne, {0, 0}, {2, 1}},
                    BoundsCase{"FlipXAboutCornerPivot", {0, 0}, true, false, {}, {}, kOne, {-2, 0}, {0, 1}},
                    BoundsCase{"FlipYAboutCornerPivot", {0, 0}, false, true, {}, {}, kOne, {0, -1}, {2, 0}},
                    BoundsCase{"Scaled", {0.5f, 0.5f}, false, false, {}, {}, {2, 3, 1}, {-2, -1.5f}, {2, 1.5f}},
                    BoundsCase{"RotatedQuarterTurn", {0, 0}, false, false, {}, {0, 0, 90}, kOne, {-1, 0}, {0, 2}},
                    BoundsCase{"MirroredByYRotation", {0, 0}, false, false, {}, {0, 180, 0}, kOne, {-2, 0}, {0, 1}},
                    BoundsCase{"NegativeScale", {0.25f, 0}, false, false, {}, {}, {-1, 1, 1}, {-1.5f, 0}, {0.5f, 1}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

using SpriteRendererTest = testing_support::EngineFixture;

TEST_F(SpriteRendererTest, BoundsFollowTheParentAndCollapseWithoutASprite) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetLocalPosition({5, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("child", parent->GetTransform());
    child->GetTransform()->SetLocalPosition({1, 0});
    auto* renderer = child->AddComponent<SpriteRenderer>();
    // The parent's scale doubles the child's offset of 1 and its position adds 5, giving x = 7.
    // With no sprite the box shrinks to that point.
    EXPECT_EQ(renderer->GetBounds(), (Bounds{{7, 0}, {}}));
    EXPECT_FALSE(renderer->IsVisible());

    auto sprite = std::make_shared<Sprite>();
    sprite->pivot = {0, 0};
    renderer->sprite = sprite;
    Bounds b = renderer->GetBounds();
    EXPECT_EQ(b.Min(), (Vector3{7, 0}));
    // The default sprite is 1 x 1 units, doubled by the parent; the corner pivot makes the box
    // grow right and up from (7, 0).
    EXPECT_EQ(b.Max(), (Vector3{9, 2}));
    EXPECT_TRUE(renderer->IsVisible());
}

} // namespace
} // namespace engine
