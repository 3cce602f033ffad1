#pragma once

#include "engine/time/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A proleptic Gregorian date and time: 100-ns ticks since 0001-01-01 00:00:00 plus a kind that says whether
// the ticks are UTC, local wall-clock time or unspecified. Comparison looks at the ticks only, never the kind.
class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    // Ticks outside [0, MaxTicks] give MinValue with an error line.
    explicit DateTime(int64_t count, DateTimeKind dateKind = DateTimeKind::Unspecified);
    // An invalid calendar date or time of day gives MinValue with an error line; use TryCreate to test.
    DateTime(int year, int month, int day, DateTimeKind dateKind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind dateKind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind dateKind = DateTimeKind::Unspecified);

    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                             int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    // 1970-01-01 00:00:00 UTC.
    static DateTime UnixEpoch();
    static DateTime SpecifyKind(const DateTime& value, DateTimeKind kind);

    static bool IsLeapYear(int year);
    // 0 for a month or year out of range.
    static int DaysInMonth(int year, int month);

    constexpr int64_t Ticks() const { return ticks; }
    constexpr DateTimeKind Kind() const { return kind; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    // Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(ticks % TimeSpan::TicksPerDay); }

    // A result past either end of the calendar clamps to MinValue/MaxValue with a warning.
    DateTime AddTicks(int64_t value) const;
    DateTime Add(TimeSpan value) const { return AddTicks(value.Ticks()); }
    // The fractional forms round to the nearest tick.
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // Keeps the day of month unless the target month is shorter (Jan 31 + 1 month = Feb 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    // OLE Automation dates: days since 1899-12-30 as a double; the fraction is the time of day measured forward
    // from the integer day even for negative values (-1.25 is 1899-12-29 06:00). Precision is one millisecond.
    // Values outside (-657435, 2958466) or NaN have no date.
    static std::optional<DateTime> TryFromOADate(double value);
    // MinValue with an error line when TryFromOADate fails.
    static DateTime FromOADate(double value);
    // Dates in the first day of the calendar read as times of 1899-12-30; other dates before year 100 cannot be
    // written and give 0 with an error line.
    double ToOADate() const;

    // Conversions through the process time zone (TZ). An unspecified date counts as UTC for ToLocalTime and as
    // local for ToUniversalTime; a date already of the target kind comes back unchanged.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;
    // The process zone's offset from UTC at this instant (a UTC date) or at this wall-clock time (otherwise).
    TimeSpan LocalUtcOffset() const;

    DateTime operator+(TimeSpan value) const { return Add(value); }
    DateTime operator-(TimeSpan value) const;
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks - other.ticks); }
    DateTime& operator+=(TimeSpan value) { return *this = *this + value; }
    DateTime& operator-=(TimeSpan value) { return *this = *this - value; }

    constexpr bool operator==(const DateTime& other) const { return ticks == other.ticks; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }

private:
    struct Civil {
        int year;
        int month;
        int day;
    };
    Civil ToCivil() const;
    DateTime AddScaled(double value, int64_t ticksPerUnit, const char* what) const;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

} // namespace engine
