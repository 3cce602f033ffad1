/*
 * Durations are built and combined so that a result too large for 64 bits stops at the nearest
 * limit instead of wrapping round. Floating-point input goes through one rounding helper, sums of
 * integer parts through a small accumulator, and subtraction and negation check for overflow
 * themselves.
 */
#include "engine/time/TimeSpan.h"

#include "engine/core/Log.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

TimeSpan FromDoubleTicks(double ticks, const char* what) {
    if (std::isnan(ticks)) {
        Log::Warning("TimeSpan::{}: NaN gives a zero span", what);
        return TimeSpan::Zero();
    }
    const double rounded = std::round(ticks);
    // 2^63 is the first double past the range; anything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (rounded >= limit) {
        Log::Warning("TimeSpan::{}: {} ticks is too long, saturated", what, ticks);
        return TimeSpan::MaxValue();
    }
    // The lower limit is itself a valid count, INT64_MIN, so this test is strict while the upper
    // one includes equality.
    if (rounded < -limit) {
        Log::Warning("TimeSpan::{}: {} ticks is too long, saturated", what, ticks);
        return TimeSpan::MinValue();
    }
    return TimeSpan(static_cast<int64_t>(rounded));
}

// Sums terms of count x ticks-per-unit, saturating instead of wrapping.
class SaturatingTicks {
public:
    SaturatingTicks& Add(int64_t count, int64_t unit) {
        int64_t term = 0;
        if (__builtin_mul_overflow(count, unit, &term) || __builtin_add_overflow(sum, term, &sum)) {
            // The sign of the term gives the direction for both kinds of overflow, because a sum
            // can only overflow when both operands have the same sign. The wrapped sum is of no
            // use afterwards; Result checks this flag first and ignores it.
            overflow = (count < 0) == (unit < 0) ? 1 : -1;
        }
        return *this;
    }
    TimeSpan Result(const char* what) const {
        if (overflow != 0) {
            Log::Warning("TimeSpan: {} overflowed, saturated", what);
            return overflow > 0 ? TimeSpan::MaxValue() : TimeSpan::MinValue();
        }
        return TimeSpan(sum);
    }

private:
    int64_t sum = 0;
    int overflow = 0;
};

} // namespace

// Parts may exceed their usual range or be negative, as they are simply added up: 1, 30, 0 and 0,
// 90, 0 both give 54,000,000,000 ticks.
TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : TimeSpan(SaturatingTicks()
                   .Add(hours, TicksPerHour)
                   .Add(minutes, TicksPerMinute)
                   .Add(seconds, TicksPerSecond)
                   .Result("construction")) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : TimeSpan(SaturatingTicks()
                   .Add(days, TicksPerDay)
                   .Add(hours, TicksPerHour)
                   .Add(minutes, TicksPerMinute)
                   .Add(seconds, TicksPerSecond)
                   .Add(milliseconds, TicksPerMillisecond)
                   .Result("construction")) {}

TimeSpan TimeSpan::FromMilliseconds(double value) {
    return FromDoubleTicks(value * TicksPerMillisecond, "FromMilliseconds");
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return FromDoubleTicks(value * TicksPerSecond, "FromSeconds");
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return FromDoubleTicks(value * TicksPerMinute, "FromMinutes");
}
TimeSpan TimeSpan::FromHours(double value) {
    return FromDoubleTicks(value * TicksPerHour, "FromHours");
}
TimeSpan TimeSpan::FromDays(double value) {
    return FromDoubleTicks(value * TicksPerDay, "FromDays");
}

TimeSpan TimeSpan::Duration() const {
    // Negation already handles MinValue, so the result is never negative.
    return ticks < 0 ? -*this : *this;
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    // A unit of 1 adds raw ticks, which reuses the accumulator's overflow handling.
    return SaturatingTicks().Add(ticks, 1).Add(other.ticks, 1).Result("addition");
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    int64_t result = 0;
    if (__builtin_sub_overflow(ticks, other.ticks, &result)) {
        Log::Warning("TimeSpan: subtraction overflowed, saturated");
        // Subtraction overflows only when the signs differ, so a negative right-hand side means
        // the result was too large.
        return other.ticks < 0 ? MaxValue() : MinValue();
    }
    return TimeSpan(result);
}

TimeSpan TimeSpan::operator-() const {
    if (ticks == INT64_MIN) {
        Log::Warning("TimeSpan: negation of MinValue saturated");
        return MaxValue();
    }
    return TimeSpan(-ticks);
}

TimeSpan TimeSpan::operator*(double factor) const {
    // A double holds whole numbers exactly only up to 2^53, so spans beyond about 28 years may
    // lose single ticks even with a factor of 1.
    return FromDoubleTicks(static_cast<double>(ticks) * factor, "multiplication");
}

// Dividing a non-zero span by zero gives infinity and saturates by sign; zero divided by zero is
// NaN and gives a zero span.
TimeSpan TimeSpan::operator/(double divisor) const {
    return FromDoubleTicks(static_cast<double>(ticks) / divisor, "division");
}

} // namespace engine
