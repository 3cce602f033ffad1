#include "engine/backend/FramePacer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Times are handed in, so nothing here waits or reads a clock.
TEST(FramePacerTest, FramesAreDueAtTheTargetRateWithoutCatchingUp) {
    EXPECT_DOUBLE_EQ(FramePacer::IntervalOf(60), 1.0 / 60);
    EXPECT_DOUBLE_EQ(FramePacer::IntervalOf(30), 1.0 / 30);
    EXPECT_DOUBLE_EQ(FramePacer::IntervalOf(-1), 1.0 / 60) << "no rate asked for";
    EXPECT_DOUBLE_EQ(FramePacer::IntervalOf(0), 1.0 / 60);

    FramePacer pacer;
    const double step = 1.0 / 60;
    EXPECT_DOUBLE_EQ(pacer.WaitBefore(100), 0) << "the first frame starts at once";
    EXPECT_DOUBLE_EQ(pacer.Begin(100, 60), step) << "the first frame counts one interval";
    EXPECT_NEAR(pacer.WaitBefore(100.004), step - 0.004, 1e-9);
    EXPECT_NEAR(pacer.Begin(100 + step + 0.002, 60), step + 0.002, 1e-9) << "the real time since the last";
    // Two milliseconds late: the next is still due on the grid, not two milliseconds later.
    EXPECT_NEAR(pacer.WaitBefore(100 + step + 0.002), step - 0.002, 1e-9);

    // A stall of two seconds: the game advances by the cap, and the next frame does not hurry.
    EXPECT_DOUBLE_EQ(pacer.Begin(102.5, 60), FramePacer::kMaxDelta);
    EXPECT_NEAR(pacer.WaitBefore(102.5), step, 1e-9);

    // A clock that stepped back gives no negative frame.
    EXPECT_DOUBLE_EQ(pacer.Begin(50, 60), 0);
}

} // namespace
} // namespace engine
