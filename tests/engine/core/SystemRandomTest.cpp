#include "engine/core/SystemRandom.h"

#include "engine/core/Log.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

std::vector<int32_t> FirstValues(SystemRandom& random, int count) {
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.Next());
    }
    return values;
}

} // namespace

TEST(SystemRandomTest, SeededGeneratorsRepeat) {
    SystemRandom a(2024);
    SystemRandom b(2024);
    EXPECT_EQ(FirstValues(a, 20), FirstValues(b, 20));
    SystemRandom c(2025);
    SystemRandom d(2024);
    EXPECT_NE(FirstValues(c, 20), FirstValues(d, 20));
    // The seed's sign is dropped by the subtractive method's seeding, so -7 and 7 agree.
    SystemRandom negative(-7);
    SystemRandom positive(7);
    EXPECT_EQ(FirstValues(negative, 5), FirstValues(positive, 5));
}

// The platform's generator seeded with 0 starts with these; tests that replay a seeded shuffle rely on them.
TEST(SystemRandomTest, SeedZeroGivesThePlatformSequence) {
    SystemRandom random(0);
    EXPECT_EQ(FirstValues(random, 3), (std::vector<int32_t>{1559595546, 1755192844, 1649316166}));
}

// Seeds far from the method's constant wrap in its 32-bit arithmetic; that must stay defined and in range.
TEST(SystemRandomTest, ExtremeSeedsStayInRange) {
    for (const int32_t seed : {INT_MAX, INT_MIN, INT_MIN + 1, -161803398}) {
        SystemRandom random(seed);
        for (const int32_t value : FirstValues(random, 200)) {
            ASSERT_GE(value, 0) << seed;
            ASSERT_LT(value, INT_MAX) << seed;
        }
    }
}

TEST(SystemRandomTest, DefaultGeneratorsDiffer) {
    SystemRandom a;
    SystemRandom b;
    EXPECT_NE(FirstValues(a, 5), FirstValues(b, 5));
}

TEST(SystemRandomTest, BoundedDrawsStayInRange) {
    SystemRandom random(99);
    for (int i = 0; i < 5'000; ++i) {
        const int32_t below = random.Next(7);
        ASSERT_GE(below, 0);
        ASSERT_LT(below, 7);
        const int32_t between = random.Next(-3, 4);
        ASSERT_GE(between, -3);
        ASSERT_LT(between, 4);
        const int32_t wide = random.Next(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        const double unit = random.NextDouble();
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);
        ASSERT_GE(random.Next(), 0);
        ASSERT_LT(random.Next(), INT_MAX);
    }
}

TEST(SystemRandomTest, DegenerateBoundsDoNotThrow) {
    SystemRandom random(1);
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(5, 5), 5);
    LogCapture capture;
    EXPECT_EQ(random.Next(-1), 0);
    EXPECT_EQ(random.Next(7, 3), 7);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
}

} // namespace engine
