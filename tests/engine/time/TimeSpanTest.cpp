/*
 * Pins down the arithmetic of TimeSpan, a signed duration counted in ticks of 100 ns. Spans are
 * built from components, raw ticks or fractional units, then read back as ticks, truncated
 * components or fractional totals. Results that do not fit are expected to stick at a limit and
 * log a warning, which one test counts through a LogCapture.
 */
#include "engine/time/TimeSpan.h"

#include "engine/core/Log.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

namespace engine {

TEST(TimeSpanTest, ComponentsTruncateTowardZero) {
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);

    const TimeSpan negative = -span;
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Minutes(), -3);
    EXPECT_EQ(negative.Seconds(), -4);
    EXPECT_EQ(negative.Milliseconds(), -5);

    // Components are the span's own, not the totals: 25 hours is one day and one hour.
    EXPECT_EQ(TimeSpan::FromHours(25).Days(), 1);
    EXPECT_EQ(TimeSpan::FromHours(25).Hours(), 1);
    EXPECT_EQ(TimeSpan(0, 90, 0).Hours(), 1);
    EXPECT_EQ(TimeSpan(0, 90, 0).Minutes(), 30);
}

// One tick is 0.0001 ms, so a millisecond holds 10,000 ticks. A total covers the entire span where
// a component gives one part of it: 36 hours are 1.5 in TotalDays().
TEST(TimeSpanTest, TotalsAreFractional) {
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(1.5).TotalMinutes(), 90.0);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 0, 90).TotalMinutes(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromDays(0.25).TotalHours(), 6.0);
    EXPECT_DOUBLE_EQ(TimeSpan(1).TotalMilliseconds(), 0.0001);
    EXPECT_DOUBLE_EQ(TimeSpan(-1, 0, 0).TotalSeconds(), -3600.0);
    EXPECT_DOUBLE_EQ(TimeSpan(36, 0, 0).TotalDays(), 1.5);
}

TEST(TimeSpanTest, FromDoubleRoundsToTheNearestTick) {
    // A 60 Hz frame is 166666.67 ticks.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0 / 60.0).Ticks(), 166'667);
    EXPECT_EQ(TimeSpan::FromSeconds(-1.0 / 60.0).Ticks(), -166'667);
    // 0.00005 ms is half a tick and goes up to 1; 0.00004 ms is 0.4 of a tick and goes to 0.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00005).Ticks(), 1);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00004).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromMinutes(1.5).Ticks(), 90 * TimeSpan::TicksPerSecond);
    EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), TimeSpan::TicksPerDay);
}

TEST(TimeSpanTest, OutOfRangeInputSaturatesWithAWarning) {
    // Has to exist before the first conversion: the eleven checks below are matched by eleven
    // warnings. Another saturating check here must raise the count at the end.
    LogCapture capture;
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
    EXPECT_EQ(TimeSpan::FromDays(1e20), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromDays(-1e20), TimeSpan::MinValue());
    EXPECT_EQ(TimeSpan::FromSeconds(INFINITY), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan(INT_MAX, 0, 0, 0), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan(INT_MIN, 0, 0, 0), TimeSpan::MinValue());
    EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan(1), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::MinValue() - TimeSpan(1), TimeSpan::MinValue());
    EXPECT_EQ(TimeSpan::MaxValue() - TimeSpan(-1), TimeSpan::MaxValue());
    // The lowest two's complement value has no positive counterpart, so negating it, here or
    // through Duration(), must land on MaxValue instead of wrapping.
    EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::MinValue().Duration(), TimeSpan::MaxValue());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 11u);
}

TEST(TimeSpanTest, ArithmeticAndOrder) {
    const TimeSpan hour = TimeSpan::FromHours(1);
    const TimeSpan minute = TimeSpan::FromMinutes(1);
    EXPECT_EQ(hour + minute, TimeSpan(1, 1, 0));
    EXPECT_EQ(minute - hour, TimeSpan(0, -59, 0));
    EXPECT_EQ((minute - hour).Duration(), TimeSpan(0, 59, 0));
    EXPECT_EQ(hour * 1.5, TimeSpan(1, 30, 0));
    EXPECT_EQ(hour / 4, TimeSpan(0, 15, 0));
    // Starts at zero when default constructed, so the sum is 0 + 60 - 1 = 59 minutes.
    TimeSpan total;
    total += hour;
    total -= minute;
    EXPECT_EQ(total, TimeSpan(0, 59, 0));
    EXPECT_LT(minute, hour);
    EXPECT_GT(TimeSpan::Zero(), -minute);
}

} // namespace engine
