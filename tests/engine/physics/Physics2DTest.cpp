/*
 * These tests place box and circle colliders in the world and check what point and ray queries
 * return. Helpers on the fixture create one game object per collider, and the tests compare hits
 * by object name or by pointer. Two orders run through the expectations: point hits list the
 * newest object first, and ray hits go from near to far, with ties falling back to newest first.
 * Layer masks filter both kinds of query, so the last tests also pin down how layer names, bits
 * and ranges behave.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace engine {
namespace {

// Layers these tests name for themselves, clear of the built-in "Default" (0) and "UI" (5) checked
// below.
constexpr int kBuildings = 8;
constexpr int kCharacters = 9;

class Physics2DTest : public testing_support::EngineFixture {
protected:
    // The base set-up runs first so that the engine is up before the layers get their names.
    void SetUp() override {
        EngineFixture::SetUp();
        LayerMask::SetLayerName(kBuildings, "Buildings");
        LayerMask::SetLayerName(kCharacters, "Characters");
    }

    // Creates an object with one box centred on the position; size is the full width and height,
    // so {2, 2} reaches 1 to each side. Creation order matters to callers, as it decides the order
    // of hits.
    static BoxCollider2D* Box(const std::string& name, Vector2 position, Vector2 size, int layer = 0) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform()->SetPosition(position);
        auto* box = object->AddComponent<BoxCollider2D>();
        box->size = size;
        return box;
    }
    static CircleCollider2D* Circle(const std::string& name, Vector2 position, float radius, int layer = 0) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform()->SetPosition(position);
        auto* circle = object->AddComponent<CircleCollider2D>();
        circle->radius = radius;
        return circle;
    }
    // Turns hits into names while keeping their order, so one comparison checks both content and
    // order.
    static std::vector<std::string> NamesOf(const std::vector<Collider2D*>& colliders) {
        std::vector<std::string> out;
        for (Collider2D* c : colliders) {
            out.push_back(c->Name());
        }
        return out;
    }
};

using Names = std::vector<std::string>;

// The point (0.2, 0) lies in the house, the farmer's circle and the ground, created in that order,
// so the hits come back reversed. "far away" must not appear.
TEST_F(Physics2DTest, PointQueriesListTheNewestObjectFirstAndFilterByLayer) {
    Box("house", {0, 0}, {2, 2}, kBuildings);
    Circle("farmer", {0.5f, 0}, 1, kCharacters);
    BoxCollider2D* ground = Box("ground", {0, 0}, {1, 1});
    Box("far away", {10, 10}, {1, 1});

    EXPECT_EQ(NamesOf(Physics2D::OverlapPointAll({0.2f, 0})), (Names{"ground", "farmer", "house"}));
    EXPECT_EQ(NamesOf(Physics2D::OverlapPointAll({0.2f, 0}, LayerMask::GetMask("Buildings", "Characters"))),
              (Names{"farmer", "house"}));
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}, LayerMask::GetMask("Buildings"))->Name(), "house");
    // A mask of 0 contains no layer, so nothing can match.
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}, 0), nullptr);

    // Two ways to drop out of queries: deactivating the whole object, and disabling just the
    // collider. Only the house has neither.
    ground->GetGameObject()->SetActive(false);
    Physics2D::OverlapPoint({0.2f, 0}, LayerMask::GetMask("Characters"))->SetEnabled(false);
    EXPECT_EQ(NamesOf(Physics2D::OverlapPointAll({0.2f, 0})), (Names{"house"})) << "inactive and disabled are skipped";
}

// Hits are ordered by object first and by collider within an object second. The circle added to
// the stall comes before the stall's box, but both follow the object created last.
TEST_F(Physics2DTest, OnOneObjectTheNewestColliderLeads) {
    BoxCollider2D* older = Box("stall", {0, 0}, {2, 2});
    auto* newer = older->GetGameObject()->AddComponent<CircleCollider2D>();
    Box("newest object", {0, 0}, {4, 4});
    std::vector<Collider2D*> hits = Physics2D::OverlapPointAll({0, 0});
    ASSERT_EQ(hits.size(), 3u);
    // Creation order, not hierarchy order: the newest object is last among the roots yet leads.
    EXPECT_EQ(hits[0]->Name(), "newest object");
    // Compared by pointer because both colliders sit on the same object and a name could not tell
    // them apart.
    EXPECT_EQ(hits[1], newer);
    EXPECT_EQ(hits[2], older);
}

// One collider under a scaled parent, and one point that is either inside it or not.
struct ShapeCase {
    const char* name;
    bool circle;
    Vector2 offset;
    Vector2 size; // box size, or radius in x
    Vector3 euler;
    Vector3 parentScale;
    Vector2 point;
    bool inside;

    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class ColliderShapeTest : public testing_support::EngineFixture, public testing::WithParamInterface<ShapeCase> {};

// The parent carries the scale and the child the rotation, so the shape has to follow the combined
// transform and not just its own.
TEST_P(ColliderShapeTest, OverlapPointFollowsTheTransform) {
    const ShapeCase& c = GetParam();
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetLocalScale(c.parentScale);
    GameObject* object = GameObject::Create("shape", parent->GetTransform());
    object->GetTransform()->SetLocalEulerAngles(c.euler);
    Collider2D* collider = nullptr;
    if (c.circle) {
        auto* circle = object->AddComponent<CircleCollider2D>();
        circle->radius = c.size.x;
        collider = circle;
    } else {
        auto* box = object->AddComponent<BoxCollider2D>();
        box->size = c.size;
        collider = box;
    }
    collider->offset = c.offset;
    // The collider's own test and the world query must agree. Nothing else is in the world, so for
    // an outside point the query returns null, which differs from the collider.
    EXPECT_EQ(collider->OverlapPoint(c.point), c.inside);
    EXPECT_EQ(Physics2D::OverlapPoint(c.point) == collider, c.inside);
}

const Vector3 kOne = Vector3::One();

// Boxes scale per axis: width 1 under scale 2 reaches 1.0, so x = 0.9 is inside and 1.1 is not.
// Circles stay round and take the larger scale: radius 0.5 under (1, 3) becomes 1.5 in every
// direction, so (1.4, 0) is inside, while (1.1, 1.1), about 1.56 away, is not. Offsets are
// transformed too: offset 1 under scale 2 puts the centre at 2, and a half turn about y moves it
// to -1. A box scaled to zero width contains nothing, not even its own centre.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderShapeTest,
    testing::Values(ShapeCase{"BoxInside", false, {}, {2, 1}, {}, kOne, {0.9f, 0.4f}, true},
                    ShapeCase{"BoxAbove", false, {}, {2, 1}, {}, kOne, {0.9f, 0.6f}, false},
                    ShapeCase{"BoxEdgeCounts", false, {}, {2, 2}, {}, kOne, {1, 0}, true},
                    ShapeCase{"BoxOffset", false, {1, 0}, {1, 1}, {}, kOne, {1.4f, 0}, true},
                    ShapeCase{"BoxOffsetLeavesOrigin", false, {1, 0}, {1, 1}, {}, kOne, {0.4f, 0}, false},
                    ShapeCase{"BoxParentScale", false, {}, {1, 1}, {}, {2, 1, 1}, {0.9f, 0}, true},
                    ShapeCase{"BoxParentScaleEdge", false, {}, {1, 1}, {}, {2, 1, 1}, {1.1f, 0}, false},
                    ShapeCase{"BoxRotated", false, {}, {2, 0.5f}, {0, 0, 90}, kOne, {0, 0.9f}, true},
                    ShapeCase{"BoxRotatedAway", false, {}, {2, 0.5f}, {0, 0, 90}, kOne, {0.9f, 0}, false},
                    ShapeCase{"BoxMirroredOffset", false, {1, 0}, {1, 1}, {0, 180, 0}, kOne, {-1, 0}, true},
                    ShapeCase{"BoxZeroScale", false, {}, {1, 1}, {}, {0, 1, 1}, {0, 0}, false},
                    ShapeCase{"CircleUnevenScaleUp", true, {}, {0.5f, 0}, {}, {1, 3, 1}, {0, 1.4f}, true},
                    ShapeCase{"CircleUnevenScaleSide", true, {}, {0.5f, 0}, {}, {1, 3, 1}, {1.4f, 0}, true},
                    ShapeCase{"CircleUnevenScaleCorner", true, {}, {0.5f, 0}, {}, {1, 3, 1}, {1.1f, 1.1f}, false},
                    ShapeCase{"CircleOffsetScaled", true, {1, 0}, {0.5f, 0}, {}, {2, 2, 1}, {2.9f, 0}, true},
                    ShapeCase{"CircleOffsetScaledOrigin", true, {1, 0}, {0.5f, 0}, {}, {2, 2, 1}, {0.9f, 0}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Along the x axis "near" covers 2.5 to 3.5, "far" 5.5 to 6.5 and "left" -4.5 to -3.5; the
// expected distances are the faces met first from the origin.
TEST_F(Physics2DTest, RaysHitTheNearestShapeWithinTheDistance) {
    Box("near", {3, 0}, {1, 1}, kBuildings);
    Box("far", {6, 0}, {1, 1});
    Circle("left", {-4, 0}, 0.5f);

    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {10, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->Name(), "near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5) << "distance is in world units, whatever the direction's length";
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-5);

    // The nearest face is 2.5 away, beyond the limit of 2.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.0f));
    std::vector<RaycastHit2D> all = Physics2D::RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NEAR(all[1].distance, 5.5f, 1e-5);
    // The inverted bit masks out only the buildings layer, so the ray passes through "near".
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::kInfinity, ~LayerMask::Bit(kBuildings)).collider->Name(),
              "far");

    RaycastHit2D leftHit = Physics2D::Raycast({0, 0}, {-1, 0});
    ASSERT_TRUE(leftHit);
    EXPECT_NEAR(leftHit.distance, 3.5f, 1e-5);
    EXPECT_FALSE(Physics2D::Raycast({0, 1}, {-1, 0})) << "passes above the circle";
    EXPECT_FALSE(Physics2D::Raycast({-6, 0}, {-1, 0})) << "points away from it";

    // A ray that starts inside a shape hits it at distance 0 instead of at its far side.
    RaycastHit2D inside = Physics2D::Raycast({6.2f, 0.1f}, {1, 0});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.collider->Name(), "far");
    EXPECT_EQ(inside.distance, 0);
}

// A zero direction, a zero distance and a negative distance all reduce the ray to its origin. Each
// hit then has distance 0 and the origin as its point.
TEST_F(Physics2DTest, ZeroLengthRaysArePointQueries) {
    Box("under", {3, 0}, {2, 2});
    Box("over", {3, 0}, {1, 1});
    for (auto [direction, distance] : {std::pair{Vector2{}, Physics2D::kInfinity}, std::pair{Vector2{1, 0}, 0.0f},
                                       std::pair{Vector2{0, 1}, -1.0f}}) {
        std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({3.2f, 0.2f}, direction, distance);
        ASSERT_EQ(hits.size(), 2u) << direction.x << "," << direction.y << " / " << distance;
        EXPECT_EQ(hits[0].collider->Name(), "over") << "equal distances keep the newest first";
        EXPECT_EQ(hits[0].distance, 0);
        EXPECT_EQ(hits[0].point, (Vector2{3.2f, 0.2f}));
    }
    // The origin lies outside both boxes, so a zero-length ray there finds nothing.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {}));
}

// Turned by 45 degrees, a unit box reaches half its diagonal, about 0.707, towards the ray, so the
// hit comes at about 3.293 instead of 3.5.
TEST_F(Physics2DTest, RotatedBoxesAreHitOnTheirTurnedFaces) {
    BoxCollider2D* box = Box("diamond", {4, 0}, {1, 1});
    box->GetTransform()->SetLocalEulerAngles({0, 0, 45});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 4 - std::sqrt(0.5f), 1e-4) << "a diamond's corner points at the ray";
}

TEST_F(Physics2DTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Buildings"), kBuildings);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // Layer n is bit n: Default gives 1 and UI gives 1 << 5 = 32.
    EXPECT_EQ(LayerMask::GetMask("Default", "UI"), 1 | 32);
    EXPECT_TRUE(LayerMask(LayerMask::GetMask("Characters")).Contains(kCharacters));
    EXPECT_FALSE(LayerMask(LayerMask::kEverything).Contains(32)) << "no layer past 31";
    EXPECT_FALSE(LayerMask(LayerMask::kEverything).Contains(-1));

    // Opened only now, so the failed lookups above cannot affect the counts below.
    LogCapture log;
    // The unknown name costs a warning and is left out, while the known one still counts. The
    // three refused SetLayerName calls below account for the three errors.
    EXPECT_EQ(LayerMask::GetMask("UI", "Nothing"), 32);
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Too high"));
    EXPECT_FALSE(LayerMask::SetLayerName(10, "UI")) << "a name names one layer";
    EXPECT_FALSE(LayerMask::SetLayerName(10, ""));
    EXPECT_TRUE(LayerMask::SetLayerName(kBuildings, "Shops")) << "renaming is allowed";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    // Renaming layer 8 to "Shops" frees its old name.
    EXPECT_EQ(LayerMask::NameToLayer("Buildings"), -1);

    // Initializing again discards custom names and keeps the built-in ones.
    LayerMask::Initialize();
    EXPECT_EQ(LayerMask::NameToLayer("Shops"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}

// Layer 40 has no bit in a mask, so even the default mask misses a box lying right under the
// point.
TEST_F(Physics2DTest, ObjectsOnALayerOutsideTheMaskRangeAreNeverHit) {
    Box("odd", {0, 0}, {1, 1}, 40);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

} // namespace
} // namespace engine
