/*
 * Dates are held as one tick count, and calendar fields are computed from it on demand through day
 * numbers. Construction and month arithmetic go the other way, from year, month and day to a day
 * number and then to ticks. Arithmetic that could leave the calendar is clamped before a date is
 * built, so the tick count stays within 0 and MaxTicks, and the field calculations rely on that.
 * OLE Automation values and time zone shifts are further translations of the same count.
 */
#include "engine/time/DateTime.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace engine {
namespace {

constexpr int64_t DaysTo1970 = 719'162;
constexpr int64_t DaysTo1899 = 693'593; // 1899-12-30, day 0 of OLE Automation dates
constexpr int64_t DaysTo10000 = 3'652'059;
constexpr int64_t MillisPerDay = TimeSpan::TicksPerDay / TimeSpan::TicksPerMillisecond;
constexpr int64_t UnixEpochTicks = DaysTo1970 * TimeSpan::TicksPerDay;
constexpr int64_t OADateOffsetTicks = DaysTo1899 * TimeSpan::TicksPerDay;
// The OLE Automation range is 0100-01-01 to 9999-12-31 (exclusive ends, as doubles).
constexpr double OADateMin = -657'435.0;
constexpr double OADateMax = 2'958'466.0;
// The first 100 years have 36,524 days and year 100 has 365, so 36,159 days lead up to 0100-01-01.
constexpr int64_t OADateMinTicks = (36'524 - 365) * TimeSpan::TicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's era algorithm).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0 for March,
    // 31 for April, 61 for May.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

// Rounds toward negative infinity where plain division truncates: -1 over 12 gives -1, not 0. The
// divisor must not be 0.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) {
        --quotient;
    }
    return quotient;
}

std::tm BrokenDown(const DateTime& value) {
    std::tm fields{};
    fields.tm_year = value.Year() - 1900;
    fields.tm_mon = value.Month() - 1;
    fields.tm_mday = value.Day();
    fields.tm_hour = value.Hour();
    fields.tm_min = value.Minute();
    fields.tm_sec = value.Second();
    // A negative flag makes mktime work out for itself whether daylight saving applies.
    fields.tm_isdst = -1;
    return fields;
}

// Callers that already know the result is out of range pass -1 or MaxTicks + 1 to get the right
// end and the warning. The value returned is always one the tick constructor accepts.
int64_t ClampTicks(int64_t ticks, const char* what) {
    if (ticks < 0) {
        Log::Warning("DateTime::{}: result is before 0001-01-01, clamped", what);
        return 0;
    }
    if (ticks > DateTime::MaxTicks) {
        Log::Warning("DateTime::{}: result is after 9999-12-31, clamped", what);
        return DateTime::MaxTicks;
    }
    return ticks;
}

// The shared check behind the throwless and the logging ways to build a date. DaysInMonth is
// reached only once year and month are known to be in range, and a second of 60 is refused, so
// leap seconds cannot be represented.
std::optional<int64_t> TicksOf(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month)) {
        return std::nullopt;
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        return std::nullopt;
    }
    const int64_t days = DaysFromCivil(year, month, day) + DaysTo1970;
    return days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

} // namespace

DateTime::DateTime(int64_t count, DateTimeKind dateKind) : kind(dateKind) {
    if (count < 0 || count > MaxTicks) {
        Log::Error("DateTime: {} ticks is outside the calendar", count);
        // The count keeps its initial 0, but the requested kind has already been stored and stays.
        return;
    }
    ticks = count;
}

DateTime::DateTime(int year, int month, int day, DateTimeKind dateKind)
    : DateTime(year, month, day, 0, 0, 0, 0, dateKind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind dateKind)
    : DateTime(year, month, day, hour, minute, second, 0, dateKind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind dateKind)
    : kind(dateKind) {
    const std::optional<int64_t> made = TicksOf(year, month, day, hour, minute, second, millisecond);
    if (!made) {
        Log::Error("DateTime: {:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03} is not a valid date", year, month, day, hour,
                   minute, second, millisecond);
        return;
    }
    ticks = *made;
}

// Applies the same checks as the field constructors but reports failure through the empty result,
// without logging.
std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    const std::optional<int64_t> made = TicksOf(year, month, day, hour, minute, second, millisecond);
    if (!made) {
        return std::nullopt;
    }
    return DateTime(*made, kind);
}

DateTime DateTime::UnixEpoch() {
    return DateTime(UnixEpochTicks, DateTimeKind::Utc);
}

DateTime DateTime::SpecifyKind(const DateTime& value, DateTimeKind kind) {
    return DateTime(value.ticks, kind);
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

DateTime::Civil DateTime::ToCivil() const {
    // The inverse of DaysFromCivil, on days since 1970-01-01.
    const int64_t z = ticks / TimeSpan::TicksPerDay - DaysTo1970 + 719'468;
    const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const int64_t dayOfEra = z - era * 146'097;
    // Leap days are taken out before dividing by 365, otherwise the last day of a leap year would
    // fall into the next one. Day 1460 is the end of the fourth year: (1460 - 1) / 365 gives 3,
    // where 1460 / 365 would give 4.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    // Month numbers 10 and 11 of the March-based year are January and February, which belong to
    // the following calendar year; the next line adds that year back.
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int DateTime::Year() const {
    return ToCivil().year;
}
int DateTime::Month() const {
    return ToCivil().month;
}
int DateTime::Day() const {
    return ToCivil().day;
}

engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    const Civil civil = ToCivil();
    // Subtracts the day number of 1 January in the same year, then adds 1 so that 1 January is day
    // 1.
    return static_cast<int>(ticks / TimeSpan::TicksPerDay - (DaysFromCivil(civil.year, 1, 1) + DaysTo1970)) + 1;
}

DateTime DateTime::Date() const {
    return DateTime(ticks - ticks % TimeSpan::TicksPerDay, kind);
}

DateTime DateTime::AddTicks(int64_t value) const {
    int64_t sum = 0;
    if (__builtin_add_overflow(ticks, value, &sum)) {
        // On overflow the sum is set one tick past the end it was heading for, so ClampTicks
        // handles it like any other overshoot.
        sum = value < 0 ? -1 : MaxTicks + 1;
    }
    return DateTime(ClampTicks(sum, "AddTicks"), kind);
}

// Turns a count of units into whole ticks, with halves rounded away from zero; AddDays(0.5) adds
// 432,000,000,000 ticks. Infinite values end up in the clamping branches, and what is the caller's
// name for the warning.
DateTime DateTime::AddScaled(double value, int64_t ticksPerUnit, const char* what) const {
    if (std::isnan(value)) {
        Log::Warning("DateTime::{}: NaN leaves the date unchanged", what);
        return *this;
    }
    const double delta = std::round(value * static_cast<double>(ticksPerUnit));
    // Anything beyond the whole calendar clamps; inside it the double converts exactly enough.
    constexpr double span = static_cast<double>(MaxTicks) + 1.0;
    if (delta >= span) {
        return DateTime(ClampTicks(MaxTicks + 1, what), kind);
    }
    if (delta <= -span) {
        return DateTime(ClampTicks(-1, what), kind);
    }
    // Both operands are at most about 3.2e18 in size here, so neither the cast nor the sum can
    // overflow 64 bits.
    const int64_t sum = ticks + static_cast<int64_t>(delta);
    return DateTime(ClampTicks(sum, what), kind);
}

DateTime DateTime::AddMilliseconds(double value) const {
    return AddScaled(value, TimeSpan::TicksPerMillisecond, "AddMilliseconds");
}
DateTime DateTime::AddSeconds(double value) const {
    return AddScaled(value, TimeSpan::TicksPerSecond, "AddSeconds");
}
DateTime DateTime::AddMinutes(double value) const {
    return AddScaled(value, TimeSpan::TicksPerMinute, "AddMinutes");
}
DateTime DateTime::AddHours(double value) const {
    return AddScaled(value, TimeSpan::TicksPerHour, "AddHours");
}
DateTime DateTime::AddDays(double value) const {
    return AddScaled(value, TimeSpan::TicksPerDay, "AddDays");
}

// Works on a running month number so that years carry by themselves. For 2023-01-31 plus 1 month
// the index is 24,277, which splits into year 2023 and month 2, and day 31 is cut to 28. The time
// of day is kept, except when the result clamps to an end of the calendar.
DateTime DateTime::AddMonths(int months) const {
    const Civil civil = ToCivil();
    const int64_t index = static_cast<int64_t>(civil.year) * 12 + (civil.month - 1) + months;
    const int64_t year = FloorDiv(index, 12);
    if (year < 1) {
        return DateTime(ClampTicks(-1, "AddMonths"), kind);
    }
    if (year > 9999) {
        return DateTime(ClampTicks(MaxTicks + 1, "AddMonths"), kind);
    }
    const int month = static_cast<int>(index - year * 12) + 1;
    const int day = std::min(civil.day, DaysInMonth(static_cast<int>(year), month));
    const int64_t days = DaysFromCivil(year, month, day) + DaysTo1970;
    return DateTime(days * TimeSpan::TicksPerDay + ticks % TimeSpan::TicksPerDay, kind);
}

std::optional<DateTime> DateTime::TryFromOADate(double value) {
    // Written so that NaN fails both tests.
    if (!(value < OADateMax) || !(value > OADateMin)) {
        return std::nullopt;
    }
    // Half a millisecond away from zero before the truncating cast rounds to the nearest
    // millisecond. The range test above must come first, as it keeps the value small enough to
    // cast.
    int64_t millis = static_cast<int64_t>(value * MillisPerDay + (value >= 0 ? 0.5 : -0.5));
    // A negative value counts whole days back but its fraction forward: -1.25 is a day back, then 6 hours on.
    if (millis < 0) {
        // For -1.25 the count is -108,000,000 with a remainder of -21,600,000; taking off twice
        // that gives -64,800,000, which is 18 hours before the zero date, or 1899-12-29 06:00.
        millis -= (millis % MillisPerDay) * 2;
    }
    millis += OADateOffsetTicks / TimeSpan::TicksPerMillisecond;
    // The range has to be tested again because a value just below the upper limit can round up to
    // midnight of 10000-01-01.
    if (millis < 0 || millis >= DaysTo10000 * MillisPerDay) {
        return std::nullopt;
    }
    return DateTime(millis * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::FromOADate(double value) {
    std::optional<DateTime> date = TryFromOADate(value);
    if (!date) {
        Log::Error("DateTime::FromOADate: {} is not an OLE Automation date", value);
        return MinValue();
    }
    return *date;
}

double DateTime::ToOADate() const {
    if (ticks == 0) {
        return 0.0;
    }
    int64_t value = ticks;
    // A bare time of day (first calendar day) is read against the OLE zero date.
    if (value < TimeSpan::TicksPerDay) {
        // 0001-01-01 06:00 is therefore written as 0.25.
        value += OADateOffsetTicks;
    }
    if (value < OADateMinTicks) {
        Log::Error("DateTime::ToOADate: {:04}-{:02}-{:02} is before the OLE Automation range", Year(), Month(), Day());
        return 0.0;
    }
    int64_t millis = (value - OADateOffsetTicks) / TimeSpan::TicksPerMillisecond;
    if (millis < 0) {
        const int64_t fraction = millis % MillisPerDay;
        if (fraction != 0) {
            // Reverses the folding in TryFromOADate: -64,800,000 becomes -64,800,000 - 2 *
            // 21,600,000 = -108,000,000, which is -1.25 days. Whole days need no change.
            millis -= (MillisPerDay + fraction) * 2;
        }
    }
    return static_cast<double>(millis) / MillisPerDay;
}

TimeSpan DateTime::LocalUtcOffset() const {
    // localtime_r is not required to read TZ itself, so this makes a changed zone take effect.
    tzset();
    if (kind == DateTimeKind::Utc) {
        const std::time_t seconds =
            static_cast<std::time_t>(FloorDiv(ticks - UnixEpochTicks, TimeSpan::TicksPerSecond));
        std::tm local{};
        if (localtime_r(&seconds, &local) == nullptr) {
            return TimeSpan::Zero();
        }
        return TimeSpan(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
    }
    std::tm fields = BrokenDown(*this);
    // Both conversions write back into their argument, including the daylight-saving flag, so each
    // gets its own copy. The same wall-clock fields are read once as UTC and once as local time,
    // and the difference is the offset: at 12:00 in a zone two hours ahead, mktime gives 10:00 UTC
    // and the result is +2 hours.
    std::tm asUtc = fields;
    const std::time_t wallAsUtc = timegm(&asUtc);
    const std::time_t instant = std::mktime(&fields);
    return TimeSpan(static_cast<int64_t>(wallAsUtc - instant) * TimeSpan::TicksPerSecond);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) {
        return *this;
    }
    // Marking the ticks as UTC makes LocalUtcOffset treat them as an instant, also when the kind
    // is Unspecified.
    const DateTime utc(ticks, DateTimeKind::Utc);
    const int64_t offset = utc.LocalUtcOffset().Ticks();
    // Near the ends of the calendar the shifted value clamps, quietly, as the zone is not the caller's fault.
    const int64_t shifted = std::clamp<int64_t>(ticks + offset, 0, MaxTicks);
    return DateTime(shifted, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) {
        return *this;
    }
    // Marking the ticks as Local makes LocalUtcOffset treat them as wall-clock time, and the
    // offset is subtracted to get back to UTC.
    const int64_t offset = DateTime(ticks, DateTimeKind::Local).LocalUtcOffset().Ticks();
    const int64_t shifted = std::clamp<int64_t>(ticks - offset, 0, MaxTicks);
    return DateTime(shifted, DateTimeKind::Utc);
}

DateTime DateTime::operator-(TimeSpan value) const {
    // The smallest span has no positive counterpart in 64 bits, so it cannot be negated;
    // subtracting it would land far past the end of the calendar.
    if (value == TimeSpan::MinValue()) {
        return DateTime(ClampTicks(MaxTicks + 1, "subtraction"), kind);
    }
    return AddTicks(-value.Ticks());
}

} // namespace engine
