#include "engine/core/Random.h"

#include <array>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

struct Draws {
    std::vector<float> values;
    std::vector<int> ints;
    std::vector<float> floats;
    bool operator==(const Draws&) const = default;
};

Draws Draw(int count) {
    Draws draws;
    for (int i = 0; i < count; ++i) {
        draws.values.push_back(Random::Value());
        draws.ints.push_back(Random::Range(-5, 5));
        draws.floats.push_back(Random::Range(10.0f, 20.0f));
    }
    return draws;
}

} // namespace

TEST(RandomTest, TheSameSeedRepeatsTheSequence) {
    Random::InitState(1234);
    const Draws first = Draw(50);
    Random::InitState(1234);
    EXPECT_EQ(Draw(50), first);
    Random::InitState(1235);
    EXPECT_NE(Draw(50), first);
}

TEST(RandomTest, SavedStateResumesTheSequence) {
    Random::InitState(7);
    Draw(3);
    const Random::State saved = Random::GetState();
    const Draws next = Draw(10);
    Random::SetState(saved);
    EXPECT_EQ(Draw(10), next);
    // An all-zero state would be stuck at zero forever.
    Random::SetState({0, 0, 0, 0});
    EXPECT_NE(Random::GetState(), (Random::State{0, 0, 0, 0}));
}

// Value() includes both ends. States are chosen so the next output has its low 23 bits all clear or all set.
TEST(RandomTest, ValueReachesBothEnds) {
    Random::SetState({0, 1, 1, 0});
    EXPECT_EQ(Random::Value(), 0.0f);
    Random::SetState({0, 1, 1, 0x007F'FFF0});
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::SetState({0, 1, 1, 0});
    EXPECT_EQ(Random::Range(2.0f, 5.0f), 2.0f);
    Random::SetState({0, 1, 1, 0x007F'FFF0});
    EXPECT_EQ(Random::Range(2.0f, 5.0f), 5.0f);
    Random::SetState({0, 1, 1, 0x007F'FFF0});
    EXPECT_EQ(Random::Range(5.0f, 2.0f), 2.0f);
    // Here min + (max - min) * 1 rounds one step past max.
    const float min = -0x1.24e75ap+7f;
    const float max = 0x1.4261e2p+6f;
    Random::SetState({0, 1, 1, 0x007F'FFF0});
    EXPECT_EQ(Random::Range(min, max), max);
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    Random::InitState(42);
    std::array<int, 10> buckets{};
    for (int i = 0; i < 10'000; ++i) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        const float ranged = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(ranged, -1.5f);
        ASSERT_LE(ranged, 2.5f);
        const int index = Random::Range(0, 10);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 10);
        ++buckets[index];
        const int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    // Fixed seed, so this is exact, not a chance; it would catch a generator stuck on a few values.
    for (const int count : buckets) {
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
}

// A coin burst or an icon fan drawn outside its radius would scatter coins off the screen; one drawn only near
// the centre, or only in one quarter, would look like a line.
TEST(RandomTest, PointsInsideTheUnitCircleAndSphereFillThemAndStayInside) {
    Random::InitState(7);
    std::array<int, 4> circleQuarters{};
    std::array<int, 8> sphereOctants{};
    int circleOuter = 0;
    int sphereOuter = 0;
    for (int i = 0; i < 4'000; ++i) {
        const Vector2 flat = Random::InsideUnitCircle();
        ASSERT_LE(flat.SqrMagnitude(), 1.0f);
        circleOuter += flat.Magnitude() > 0.7f ? 1 : 0;
        ++circleQuarters[(flat.x >= 0 ? 1 : 0) + (flat.y >= 0 ? 2 : 0)];
        const Vector3 ball = Random::InsideUnitSphere();
        ASSERT_LE(ball.Magnitude(), 1.0001f);
        sphereOuter += ball.Magnitude() > 0.8f ? 1 : 0;
        ++sphereOctants[(ball.x >= 0 ? 1 : 0) + (ball.y >= 0 ? 2 : 0) + (ball.z >= 0 ? 4 : 0)];
    }
    // Uniform over the area: 51 % of the disc lies beyond 0.7, 49 % of the ball beyond 0.8.
    EXPECT_NEAR(circleOuter / 4000.0, 0.51, 0.04);
    EXPECT_NEAR(sphereOuter / 4000.0, 0.488, 0.04);
    for (const int count : circleQuarters) {
        EXPECT_NEAR(count, 1000, 120);
    }
    for (const int count : sphereOctants) {
        EXPECT_NEAR(count, 500, 90);
    }
}

TEST(RandomTest, EmptyIntegerRangesGiveTheMinimum) {
    Random::InitState(3);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(5, 6), 5);
    EXPECT_EQ(Random::Range(-3, -2), -3);
}

} // namespace engine
