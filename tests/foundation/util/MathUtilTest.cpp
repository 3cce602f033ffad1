#include "foundation/util/MathUtil.h"

#include <gtest/gtest.h>

namespace Utils {
namespace {

using engine::Vector3;

TEST(MathUtilTest, BezierRunsFromStartThroughTheControlToEnd) {
    const Vector3 start{0, 0, 0};
    const Vector3 end{4, 0, 2};
    const Vector3 bezier{2, 4, 0};
    EXPECT_EQ(MathUtil::GetBezierPosition(start, end, bezier, 0), start);
    EXPECT_EQ(MathUtil::GetBezierPosition(start, end, bezier, 1), end);
    const Vector3 middle = MathUtil::GetBezierPosition(start, end, bezier, 0.5f);
    const Vector3 expected = start * 0.25f + bezier * 0.5f + end * 0.25f;
    EXPECT_FLOAT_EQ(middle.x, expected.x);
    EXPECT_FLOAT_EQ(middle.y, expected.y);
    EXPECT_FLOAT_EQ(middle.z, expected.z);
    // t is not clamped: a flight may overshoot its end on purpose.
    // t = 2: (1 - t)^2 = 1, 2 (1 - t) t = -4, t^2 = 4, so x = -4 * 2 + 4 * 4 and y = -4 * 4.
    EXPECT_EQ(MathUtil::GetBezierPosition(start, end, bezier, 2), Vector3(8, -16, 8));
    EXPECT_EQ(MathUtil::GetBezierPosition(engine::Vector2{0, 0}, engine::Vector2{4, 0}, engine::Vector2{2, 4}, 0.5f),
              engine::Vector2(2, 2));
}

} // namespace
} // namespace Utils
