#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// A signed duration in 100-ns ticks, the unit the game's dates are counted in.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t count) : ticks(count) {}
    // Out-of-range parts saturate at MinValue/MaxValue with a warning.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }

    // Rounded to the nearest tick (a frame of 1/60 s is off by a third of a tick). NaN gives zero and an
    // out-of-range value saturates, each with a warning.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    constexpr int64_t Ticks() const { return ticks; }

    // Components truncate toward zero, so every component of a negative span is negative or zero.
    constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }

    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }

    // The absolute length; MinValue has none and saturates at MaxValue.
    TimeSpan Duration() const;

    // Arithmetic saturates instead of wrapping, with a warning.
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    TimeSpan operator*(double factor) const;
    TimeSpan operator/(double divisor) const;

    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t ticks = 0;
};

} // namespace engine
