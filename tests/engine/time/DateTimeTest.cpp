/*
 * Pins DateTime: a count of 100-nanosecond ticks from the start of year 1, with a kind of Utc,
 * Local or Unspecified. The tests go from ticks and calendar fields to arithmetic, OLE automation
 * dates and zone conversion. Invalid fields give MinValue and log an error, while arithmetic that
 * leaves the calendar stops at the nearer end and logs a warning; LogCapture counts both. Since
 * comparison ignores the kind, the kind is tested separately where it matters. The zone tests set
 * the process zone first, because the conversions read it.
 */
#include "engine/time/DateTime.h"

#include "engine/core/Log.h"
#include "support/ScopedTimeZone.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace engine {
namespace {

// Calendar fields as plain numbers, so that expectations do not depend on the class under test.
// The time parts default to zero, so {2024, 1, 31} means midnight.
struct Civil {
    int year;
    int month;
    int day;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Compares field by field and reports each difference under the label. Ticks below a millisecond
// and the kind are not compared, so callers that care about them test them separately.
void ExpectCivil(const DateTime& date, const Civil& expected, const std::string& what) {
    EXPECT_EQ(date.Year(), expected.year) << what;
    EXPECT_EQ(date.Month(), expected.month) << what;
    EXPECT_EQ(date.Day(), expected.day) << what;
    EXPECT_EQ(date.Hour(), expected.hour) << what;
    EXPECT_EQ(date.Minute(), expected.minute) << what;
    EXPECT_EQ(date.Second(), expected.second) << what;
    EXPECT_EQ(date.Millisecond(), expected.millisecond) << what;
}

} // namespace

TEST(DateTimeTest, TicksCountFromYearOne) {
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    // 719,162 days lie between the two dates, at 864,000,000,000 ticks a day.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(DateTime::UnixEpoch().Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(DateTime::UnixEpoch().Kind(), DateTimeKind::Utc);
    // A millisecond is 10,000 ticks, so the last one of the calendar begins 9,999 ticks before the
    // last tick.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::MaxTicks - 9'999);
    ExpectCivil(DateTime::MaxValue(), {9999, 12, 31, 23, 59, 59, 999}, "MaxValue");
    EXPECT_EQ(DateTime(2025, 3, 9, 7, 5, 3, 45).Ticks() % TimeSpan::TicksPerSecond, 450'000);
}

// Walks every day across the century and 400-year rules and both ends of the calendar.
TEST(DateTimeTest, CalendarFieldsMatchConsecutiveDays) {
    // Each start is followed for three years, which places the special year inside the walk: 1900
    // and 2100 are not leap years, 400, 1600 and 2000 are.
    const int startYears[] = {1, 99, 399, 1599, 1899, 1999, 2099, 9997};
    for (const int startYear : startYears) {
        DateTime day(startYear, 1, 1);
        int dayOfYear = 1;
        for (int year = startYear; year < startYear + 3; ++year) {
            for (int month = 1; month <= 12; ++month) {
                for (int d = 1; d <= DateTime::DaysInMonth(year, month); ++d) {
                    // ASSERT stops at the first wrong day; with EXPECT one slip would make the
                    // remaining days fail as well.
                    ASSERT_EQ(day.Year(), year);
                    ASSERT_EQ(day.Month(), month) << year;
                    ASSERT_EQ(day.Day(), d) << year << "-" << month;
                    ASSERT_EQ(day.DayOfYear(), dayOfYear) << year << "-" << month << "-" << d;
                    // The reverse direction: building from the fields has to give the same date
                    // that was reached by adding days.
                    ASSERT_EQ(DateTime(year, month, d), day);
                    // On 9999-12-31 this step leaves the calendar and is clamped. That does no
                    // harm to the walk, because the loops end with that day.
                    day = day.AddDays(1);
                    ++dayOfYear;
                }
            }
            dayOfYear = 1;
        }
    }
}

TEST(DateTimeTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    // A month outside 1 to 12 gives 0 days rather than a read past a table, so a loop over its
    // days does not run.
    EXPECT_EQ(DateTime::DaysInMonth(2023, 13), 0);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime(2023, 12, 31).DayOfYear(), 365);
}

TEST(DateTimeTest, DayOfWeekOfKnownDates) {
    struct Case {
        int year;
        int month;
        int day;
        DayOfWeek expected;
    };
    // Year 1 begins on a Monday, which anchors the count: 1970-01-01 is 719,162 days later, that
    // leaves 3 modulo 7, and three days after Monday is Thursday.
    const Case cases[] = {
        {1, 1, 1, DayOfWeek::Monday},        {1970, 1, 1, DayOfWeek::Thursday}, {2000, 2, 29, DayOfWeek::Tuesday},
        {2025, 3, 9, DayOfWeek::Sunday},     {2026, 12, 18, DayOfWeek::Friday}, {9999, 12, 31, DayOfWeek::Friday},
        {1899, 12, 30, DayOfWeek::Saturday},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime(c.year, c.month, c.day).DayOfWeek(), c.expected) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(DateTimeTest, InvalidDatesGiveMinValueAndAnError) {
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
    };
    // Each row has one field out of range, often by just one. Nothing rolls over: hour 24 is
    // refused rather than read as midnight of the next day.
    const Case cases[] = {
        {2023, 2, 29, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0},   {2024, 0, 1, 0, 0, 0, 0},  {0, 1, 1, 0, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0},   {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, 0, 60, 0, 0},
        {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000}, {2024, 1, 1, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        const DateTime made(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond, DateTimeKind::Local);
        EXPECT_EQ(made, DateTime::MinValue()) << c.year << "-" << c.month << "-" << c.day;
        // The requested kind survives even though the date itself is replaced.
        EXPECT_EQ(made.Kind(), DateTimeKind::Local);
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
        // TryCreate reports the same failure through an empty result. It comes after the count, so
        // the error counted above belongs to the constructor.
        EXPECT_FALSE(DateTime::TryCreate(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond));
    }
    EXPECT_TRUE(DateTime::TryCreate(2024, 2, 29));
    LogCapture capture;
    // The constructor from ticks has the same rule: the valid range is 0 to MaxTicks, and anything
    // outside gives MinValue with one error.
    EXPECT_EQ(DateTime(-5), DateTime::MinValue());
    EXPECT_EQ(DateTime(DateTime::MaxTicks + 1), DateTime::MinValue());
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
}

TEST(DateTimeTest, AddingKeepsTheKindAndRoundsToTicks) {
    const DateTime start(2024, 1, 31, 12, 0, 0, DateTimeKind::Utc);
    // 36 hours after noon on 31 January is midnight at the start of 2 February.
    EXPECT_EQ(start.AddDays(1.5), DateTime(2024, 2, 2, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(start.AddHours(-0.5), DateTime(2024, 1, 31, 11, 30, 0));
    EXPECT_EQ(start.AddMinutes(90), DateTime(2024, 1, 31, 13, 30, 0));
    // A sixtieth of a second is 166,666.67 ticks, rounded to the nearest tick rather than cut off.
    // The tick counts are subtracted because the fields would not show the difference.
    EXPECT_EQ(start.AddSeconds(1.0 / 60.0).Ticks() - start.Ticks(), 166'667);
    EXPECT_EQ(start.AddMilliseconds(1.5).Ticks() - start.Ticks(), 15'000);
    EXPECT_EQ(start.AddTicks(-1).Ticks(), start.Ticks() - 1);
    EXPECT_EQ(start.AddDays(1.5).Kind(), DateTimeKind::Utc);
    EXPECT_EQ((start + TimeSpan::FromHours(12)).Day(), 1);
    EXPECT_EQ((start - TimeSpan::FromDays(31)).Month(), 12);
}

TEST(DateTimeTest, AddMonthsClampsTheDayOfMonth) {
    struct Case {
        Civil from;
        int months;
        Civil expected;
    };
    // The month is moved first, then a day past the end of the new month becomes its last day; it
    // does not spill into the month after. So 31 January plus one month is 29 February in 2024 and
    // 28 February in 2023. Adding 25 months to May 2024 passes two years and one month, to June
    // 2026, with the time of day kept.
    const Case cases[] = {
        {{2024, 1, 31}, 1, {2024, 2, 29}},
        {{2023, 1, 31}, 1, {2023, 2, 28}},
        {{2024, 2, 29}, 12, {2025, 2, 28}},
        {{2024, 3, 31}, -1, {2024, 2, 29}},
        {{2024, 1, 15}, -1, {2023, 12, 15}},
        {{2024, 12, 1}, 1, {2025, 1, 1}},
        {{2024, 5, 10, 7, 8, 9}, 25, {2026, 6, 10, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        const DateTime from(c.from.year, c.from.month, c.from.day, c.from.hour, c.from.minute, c.from.second);
        ExpectCivil(from.AddMonths(c.months), c.expected,
                    std::to_string(c.from.year) + "-" + std::to_string(c.from.month) + " + " +
                        std::to_string(c.months));
    }
    // Years follow the same clamping: 29 February has no counterpart in 2025.
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
}

TEST(DateTimeTest, LeavingTheCalendarClampsWithAWarning) {
    // One capture spans the eight calls below, and the final count demands one warning from each,
    // so a call added here has to raise that number too.
    LogCapture capture;
    EXPECT_EQ(DateTime::MaxValue().AddTicks(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
    // 1e300 days do not fit a 64-bit tick count, and converting such a double to an integer is
    // undefined in C++, so the range has to be tested before the conversion.
    EXPECT_EQ(DateTime(2024, 1, 1).AddDays(1e300), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2024, 1, 1).AddDays(-1e300), DateTime::MinValue());
    EXPECT_EQ(DateTime(2024, 1, 1).AddYears(8000), DateTime::MaxValue());
    // Adding this to the current ticks would overflow a signed 64-bit sum, so the limit has to be
    // detected without forming that sum.
    EXPECT_EQ(DateTime(2024, 1, 1).AddTicks(std::numeric_limits<int64_t>::max()), DateTime::MaxValue());
    // Subtracting a negative span moves forward, so the result is the upper end.
    EXPECT_EQ(DateTime(2024, 1, 1) - TimeSpan::MinValue(), DateTime::MaxValue());
    // NaN has no direction to clamp to, so the date stays as it was, with a warning.
    EXPECT_EQ(DateTime(2024, 1, 1).AddHours(std::nan("")), DateTime(2024, 1, 1));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 8u);
}

TEST(DateTimeTest, ComparisonIgnoresTheKind) {
    const DateTime utc(2024, 6, 1, 12, 0, 0, DateTimeKind::Utc);
    const DateTime local(2024, 6, 1, 12, 0, 0, DateTimeKind::Local);
    // Equality, ordering and subtraction work on the ticks alone. Noon UTC equals noon local
    // whatever the zone, so convert first when two dates of different kinds have to be compared as
    // moments.
    EXPECT_EQ(utc, local);
    EXPECT_LT(utc, local.AddTicks(1));
    EXPECT_EQ(local.AddMinutes(5) - utc, TimeSpan::FromMinutes(5));
    EXPECT_EQ(utc - local.AddDays(1), TimeSpan::FromDays(-1));
    EXPECT_EQ(DateTime::SpecifyKind(utc, DateTimeKind::Local).Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.Date(), DateTime(2024, 6, 1));
    EXPECT_EQ(local.Date().Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.AddMinutes(5).TimeOfDay(), TimeSpan(12, 5, 0));
}

TEST(DateTimeTest, FromOADateCountsFractionsForwardFromTheDay) {
    struct Case {
        double value;
        Civil expected;
    };
    // Day 0 is 1899-12-30. For -1.25 the whole part goes back one day to the 29th, and 0.25 then
    // counts forward to 06:00. It follows that -0.5 and 0.5 both mean noon on day 0. The value
    // just under 2958466 lies 0.864 ms before midnight and rounds to the last millisecond of the
    // calendar, not past it.
    const Case cases[] = {
        {0.0, {1899, 12, 30}},
        {1.0, {1899, 12, 31}},
        {2.5, {1900, 1, 1, 12}},
        {-1.0, {1899, 12, 29}},
        // Negative days: the integer part goes back, the fraction still counts forward within that day.
        {-1.25, {1899, 12, 29, 6}},
        {-0.5, {1899, 12, 30, 12}},
        {-2.75, {1899, 12, 28, 18}},
        {45000.75, {2023, 3, 15, 18}},
        {46374.25, {2026, 12, 18, 6}},
        // Milliseconds round to the nearest.
        {2.0 + 1.4 / 86'400'000.0, {1900, 1, 1, 0, 0, 0, 1}},
        {2.0 + 1.6 / 86'400'000.0, {1900, 1, 1, 0, 0, 0, 2}},
        {2958465.99999999, {9999, 12, 31, 23, 59, 59, 999}},
        {-657434.0, {100, 1, 1}},
    };
    for (const Case& c : cases) {
        const std::optional<DateTime> date = DateTime::TryFromOADate(c.value);
        ASSERT_TRUE(date.has_value()) << c.value;
        ExpectCivil(*date, c.expected, std::to_string(c.value));
        EXPECT_EQ(date->Kind(), DateTimeKind::Unspecified);
    }
}

TEST(DateTimeTest, FromOADateRejectsValuesOutsideItsRange) {
    // The limits are whole days: 2958466 is the day after 9999-12-31, and -657435 the day before
    // the first accepted one, in year 100.
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(), 2958466.0, -657435.0, 1e10, -1e10};
    for (const double value : bad) {
        EXPECT_FALSE(DateTime::TryFromOADate(value).has_value()) << value;
        // Created after the Try call, so the single error counted is the one from FromOADate.
        LogCapture capture;
        EXPECT_EQ(DateTime::FromOADate(value), DateTime::MinValue()) << value;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    }
}

TEST(DateTimeTest, ToOADate) {
    EXPECT_EQ(DateTime(1899, 12, 30).ToOADate(), 0.0);
    EXPECT_EQ(DateTime(1900, 1, 1, 12, 0, 0).ToOADate(), 2.5);
    // The inverse of the reading rule: 06:00 on the 29th is day -1 with a fraction of 0.25 written
    // away from zero, hence -1.25 and not -0.75.
    EXPECT_EQ(DateTime(1899, 12, 29, 6, 0, 0).ToOADate(), -1.25);
    EXPECT_EQ(DateTime(1899, 12, 28, 18, 0, 0).ToOADate(), -2.75);
    EXPECT_EQ(DateTime(2026, 12, 18, 6, 0, 0).ToOADate(), 46374.25);
    // MinValue lies far below the lowest OLE date but is a special case that gives 0 instead of an
    // error.
    EXPECT_EQ(DateTime::MinValue().ToOADate(), 0.0);
    // A bare time of day reads as that time on the OLE zero date.
    EXPECT_EQ(DateTime(TimeSpan::TicksPerDay / 2).ToOADate(), 0.5);
    // These values are whole milliseconds, so rounding on the way in loses nothing: 0.123 of a day
    // is 10,627,200 ms. -0.5 would be no use here, because it reads as the same moment as 0.5.
    for (const double value : {-1.25, 0.5, 45000.123, 2958465.5}) {
        EXPECT_EQ(DateTime::FromOADate(value).ToOADate(), value) << value;
    }
    LogCapture capture;
    // Year 50 is before the first year an OLE date can express, so the result is 0 with an error
    // logged.
    EXPECT_EQ(DateTime(50, 1, 1).ToOADate(), 0.0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST(DateTimeTest, LocalAndUniversalTimeFollowTheProcessZone) {
    // The minus in a POSIX zone string means east of Greenwich, so local time is nine hours ahead
    // of UTC.
    testing_support::ScopedTimeZone zone("KST-9");
    const DateTime utc(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local, DateTime(2026, 1, 1, 9, 0, 0));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // A date of the target kind is left alone; an unspecified one counts as the other kind.
    EXPECT_EQ(local.ToLocalTime(), local);
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    // An unspecified date is taken as UTC when asked for local time, and as local when asked for
    // UTC, so the same value is shifted forward here and back on the next line.
    EXPECT_EQ(DateTime(2026, 1, 1).ToLocalTime(), DateTime(2026, 1, 1, 9, 0, 0));
    EXPECT_EQ(DateTime(2026, 1, 1, 9, 0, 0).ToUniversalTime(), DateTime(2026, 1, 1));
    // Sub-second ticks survive.
    EXPECT_EQ(utc.AddTicks(1'234'567).ToLocalTime().Ticks() % TimeSpan::TicksPerSecond, 1'234'567);
    EXPECT_EQ(utc.LocalUtcOffset(), TimeSpan::FromHours(9));
    // Shifting past the calendar's ends clamps.
    EXPECT_EQ(DateTime(0, DateTimeKind::Local).ToUniversalTime(), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().ToLocalTime(), DateTime::MaxValue());
}

TEST(DateTimeTest, DaylightSavingChangesTheOffset) {
    // Standard time is one hour ahead of UTC and summer time two, from the last Sunday of March to
    // the last Sunday of October. Noon UTC is therefore 13:00 in January and 14:00 in July.
    testing_support::ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const DateTime winter(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc);
    const DateTime summer(2026, 7, 15, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(winter.ToLocalTime().Hour(), 13);
    EXPECT_EQ(summer.ToLocalTime().Hour(), 14);
    // The way back has to find the offset from the local date itself: 14:00 in July loses two
    // hours, whatever the offset is at the time the test runs.
    EXPECT_EQ(DateTime(2026, 7, 15, 14, 0, 0, DateTimeKind::Local).ToUniversalTime(), summer);
    EXPECT_EQ(DateTime(2026, 7, 15, 14, 0, 0, DateTimeKind::Local).LocalUtcOffset(), TimeSpan::FromHours(2));
    EXPECT_EQ(DateTime(2026, 1, 15, 14, 0, 0, DateTimeKind::Local).LocalUtcOffset(), TimeSpan::FromHours(1));
}

} // namespace engine
