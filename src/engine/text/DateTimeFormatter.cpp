/*
 * Turns dates and time spans into text from a format string and a culture. For a date, an empty or
 * one-character format is first expanded to a full pattern; for a span, a few such formats select
 * a fixed layout instead. Other formats are walked from left to right by FormatCustomDate or
 * FormatCustomSpan, which append to an output string. The walkers return false on a malformed
 * format and may leave partial text behind, so the public Format methods log a warning, discard
 * that text and fall back to "G" for dates or "c" for spans.
 */
#include "engine/text/DateTimeFormatter.h"

#include "engine/core/Log.h"
#include "engine/text/CultureInfo.h"
#include "engine/time/DateTime.h"

#include <cstdlib>

namespace engine {
namespace {

// Length of the run of equal characters that starts at pos, at least 1: in "yyyy-MM" it is 4 at
// position 0 and 2 at position 5. pos must lie inside format.
size_t RepeatCount(std::string_view format, size_t pos) {
    size_t end = pos + 1;
    while (end < format.size() && format[end] == format[pos]) {
        ++end;
    }
    return end - pos;
}

// minDigits is a minimum and cuts nothing: with 2, the value 7 gives "07" and 123 gives "123". The
// value must not be negative, since the sign would count as a digit and the zeros would land in
// front of it.
void AppendPadded(std::string& out, int64_t value, size_t minDigits) {
    const std::string digits = std::to_string(value);
    if (digits.size() < minDigits) {
        out.append(minDigits - digits.size(), '0');
    }
    out += digits;
}

// The first code point of a UTF-8 text.
std::string_view FirstCharacter(std::string_view text) {
    if (text.empty()) {
        return text;
    }
    size_t length = 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. Taking them along keeps a Korean
    // designator's first syllable, three bytes long, in one piece.
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        ++length;
    }
    return text.substr(0, length);
}

// count is the length of the 'z' run: for two hours ahead, 1 gives "+2", 2 gives "+02", and 3 or
// more give "+02:00".
void AppendOffset(std::string& out, TimeSpan offset, size_t count) {
    const int64_t totalMinutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    out.push_back(totalMinutes < 0 ? '-' : '+');
    // The sign is already written, so the split works on the magnitude: -210 minutes becomes 3 and
    // 30, giving "-03:30".
    const int64_t minutes = std::llabs(totalMinutes);
    AppendPadded(out, minutes / 60, count >= 2 ? 2 : 1);
    if (count >= 3) {
        out.push_back(':');
        AppendPadded(out, minutes % 60, 2);
    }
}

// Any kind other than Utc is treated as local time, so 'z' prints an offset even where 'K' prints
// nothing.
TimeSpan OffsetOf(const DateTime& value) {
    return value.Kind() == DateTimeKind::Utc ? TimeSpan::Zero() : value.LocalUtcOffset();
}

// Appends a quoted literal starting after the opening quote; returns the position after the closing one.
size_t AppendQuoted(std::string& out, std::string_view format, size_t pos, char quote, bool& ok) {
    while (pos < format.size() && format[pos] != quote) {
        // A backslash makes the next character literal, which is how the quote itself can appear
        // inside the text.
        if (format[pos] == '\\' && pos + 1 < format.size()) {
            ++pos;
        }
        out.push_back(format[pos++]);
    }
    // The closing quote is missing. A literal closed by the last character also returns
    // format.size(), so the position alone could not report this and ok has to.
    if (pos >= format.size()) {
        ok = false;
        return pos;
    }
    return pos + 1;
}

// Each case appends its text and leaves in count how many format characters it used up. count
// stays 1 for separators and plain characters, so "::" writes the separator twice. Letters without
// a case are copied as they stand.
bool FormatCustomDate(std::string& out, const DateTime& value, std::string_view format, const CultureInfo& culture) {
    bool ok = true;
    size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        size_t count = 1;
        switch (ch) {
            case 'g':
                count = RepeatCount(format, i);
                out += "A.D.";
                break;
            case 'h': {
                count = RepeatCount(format, i);
                // Hours 0 and 12 both leave 0 here and must read as 12: half past midnight is
                // "12:30" with "h:mm", and 13:30 is "1:30".
                const int hour = value.Hour() % 12;
                AppendPadded(out, hour == 0 ? 12 : hour, count >= 2 ? 2 : 1);
                break;
            }
            case 'H':
                count = RepeatCount(format, i);
                AppendPadded(out, value.Hour(), count >= 2 ? 2 : 1);
                break;
            case 'm':
                count = RepeatCount(format, i);
                AppendPadded(out, value.Minute(), count >= 2 ? 2 : 1);
                break;
            case 's':
                count = RepeatCount(format, i);
                AppendPadded(out, value.Second(), count >= 2 ? 2 : 1);
                break;
            case 'f':
            case 'F': {
                count = RepeatCount(format, i);
                if (count > 7) {
                    return false;
                }
                // The remainder is the seven-digit tick count within the second. Each pass below
                // drops its last digit, so the fraction is cut, not rounded: 1239999 with "ff"
                // takes five passes and gives "12".
                int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
                for (size_t k = count; k < 7; ++k) {
                    fraction /= 10;
                }
                std::string digits;
                // Leading zeros carry the place value: 50 milliseconds with "fff" leaves 50 and
                // has to read "050".
                AppendPadded(digits, fraction, count);
                if (ch == 'F') {
                    // 'F' drops trailing zeros: 120 from "FFF" becomes "12", and a zero fraction
                    // becomes empty.
                    while (!digits.empty() && digits.back() == '0') {
                        digits.pop_back();
                    }
                    // "ss.FFF" of a whole second drops the point too.
                    if (digits.empty() && !out.empty() && out.back() == '.') {
                        out.pop_back();
                    }
                }
                out += digits;
                break;
            }
            case 't': {
                count = RepeatCount(format, i);
                const std::string& designator = value.Hour() < 12 ? culture.amDesignator : culture.pmDesignator;
                out += count == 1 ? std::string(FirstCharacter(designator)) : designator;
                break;
            }
            case 'd':
                count = RepeatCount(format, i);
                if (count <= 2) {
                    AppendPadded(out, value.Day(), count);
                } else {
                    // The name tables start with Sunday, so this relies on DayOfWeek numbering
                    // Sunday as 0.
                    const auto day = static_cast<size_t>(value.DayOfWeek());
                    out += count == 3 ? culture.abbreviatedDayNames[day] : culture.dayNames[day];
                }
                break;
            case 'M':
                count = RepeatCount(format, i);
                if (count <= 2) {
                    AppendPadded(out, value.Month(), count);
                } else {
                    // Month() counts from 1 and the tables from 0.
                    const auto month = static_cast<size_t>(value.Month() - 1);
                    out += count == 3 ? culture.abbreviatedMonthNames[month] : culture.monthNames[month];
                }
                break;
            case 'y':
                count = RepeatCount(format, i);
                if (count <= 2) {
                    // The year 2005 leaves 5, which "yy" writes as "05" and "y" as "5".
                    AppendPadded(out, value.Year() % 100, count);
                } else {
                    AppendPadded(out, value.Year(), count);
                }
                break;
            case 'z':
                count = RepeatCount(format, i);
                AppendOffset(out, OffsetOf(value), count);
                break;
            // The run is not measured, so each 'K' writes the zone again. A value that is neither
            // Utc nor Local gets no text.
            case 'K':
                if (value.Kind() == DateTimeKind::Utc) {
                    out.push_back('Z');
                } else if (value.Kind() == DateTimeKind::Local) {
                    AppendOffset(out, OffsetOf(value), 3);
                }
                break;
            case ':':
                out += culture.timeSeparator;
                break;
            case '/':
                out += culture.dateSeparator;
                break;
            case '\'':
            case '"':
                // AppendQuoted returns an absolute position, so subtracting i makes count cover
                // both quotes: 'at' starting at 3 ends at 7 and uses 4 characters.
                count = AppendQuoted(out, format, i + 1, ch, ok) - i;
                if (!ok) {
                    return false;
                }
                break;
            case '%':
                // "%d" is the day specifier on its own, where a lone "d" would be the short date.
                if (i + 1 >= format.size() || format[i + 1] == '%') {
                    return false;
                }
                // Only one character is passed on, so a run after '%' is split: "%dd" on the 5th
                // writes "5" for "%d" and another "5" for the remaining 'd'.
                if (!FormatCustomDate(out, value, format.substr(i + 1, 1), culture)) {
                    return false;
                }
                count = 2;
                break;
            case '\\':
                if (i + 1 >= format.size()) {
                    return false;
                }
                out.push_back(format[i + 1]);
                count = 2;
                break;
            default:
                out.push_back(ch);
                break;
        }
        i += count;
    }
    return true;
}

// Writes the three fixed layouts. One day, 2:03:04 and a half second under the invariant culture
// is "1.02:03:04.5000000" for 'c', "1:2:03:04.5" for 'g' and "1:02:03:04.5000000" for 'G'. 'c'
// takes nothing from the culture, so its text is the same under all of them.
void AppendSpanDefault(std::string& out, const TimeSpan& value, char form, const CultureInfo& culture) {
    const int64_t ticks = value.Ticks();
    if (ticks < 0) {
        out += form == 'c' ? std::string("-") : culture.negativeSign;
    }
    // Negating the smallest int64 would overflow, so one is added before the negation and again
    // afterwards in unsigned arithmetic: -5 becomes -4, then 4, then 5.
    const auto magnitude = ticks < 0 ? static_cast<uint64_t>(-(ticks + 1)) + 1 : static_cast<uint64_t>(ticks);
    const uint64_t days = magnitude / TimeSpan::TicksPerDay;
    const uint64_t rest = magnitude % TimeSpan::TicksPerDay;
    const int64_t hours = static_cast<int64_t>(rest / TimeSpan::TicksPerHour);
    const int64_t minutes = static_cast<int64_t>(rest / TimeSpan::TicksPerMinute % 60);
    const int64_t seconds = static_cast<int64_t>(rest / TimeSpan::TicksPerSecond % 60);
    const int64_t fraction = static_cast<int64_t>(rest % TimeSpan::TicksPerSecond);
    const std::string_view decimal = form == 'c' ? std::string_view(".") : culture.numberDecimalSeparator;
    // Only 'G' prints zero days: five hours is "0:05:00:00.0000000" there, but "05:00:00" for 'c'
    // and "5:00:00" for 'g'.
    if (form == 'G' || days != 0) {
        out += std::to_string(days);
        out.push_back(form == 'c' ? '.' : ':');
    }
    AppendPadded(out, hours, form == 'g' ? 1 : 2);
    out.push_back(':');
    AppendPadded(out, minutes, 2);
    out.push_back(':');
    AppendPadded(out, seconds, 2);
    if (form == 'G' || fraction != 0) {
        std::string digits;
        AppendPadded(digits, fraction, 7);
        if (form == 'g') {
            // No check for an empty string is needed: 'g' gets here only with a nonzero fraction,
            // so some digit stops the loop.
            while (digits.back() == '0') {
                digits.pop_back();
            }
        }
        out += decimal;
        out += digits;
    }
}

// Works on the magnitude and writes no sign, so minus two hours with "hh" gives "02", the same as
// plus two. Days are counted whole and the smaller units within the next larger one: 26 hours with
// "d\.hh" gives "1.02".
bool FormatCustomSpan(std::string& out, const TimeSpan& value, std::string_view format) {
    const int64_t ticks = value.Ticks();
    const auto magnitude = ticks < 0 ? static_cast<uint64_t>(-(ticks + 1)) + 1 : static_cast<uint64_t>(ticks);
    const auto days = static_cast<int64_t>(magnitude / TimeSpan::TicksPerDay);
    const uint64_t rest = magnitude % TimeSpan::TicksPerDay;
    size_t i = 0;
    bool ok = true;
    while (i < format.size()) {
        const char ch = format[i];
        // Measured for any character, so the quote, '%' and backslash cases must replace it with
        // the length they really use.
        size_t count = RepeatCount(format, i);
        switch (ch) {
            case 'd':
                if (count > 8) {
                    return false;
                }
                AppendPadded(out, days, count);
                break;
            case 'h':
            case 'm':
            case 's': {
                if (count > 2) {
                    return false;
                }
                const uint64_t unit = ch == 'h'   ? TimeSpan::TicksPerHour
                                      : ch == 'm' ? TimeSpan::TicksPerMinute
                                                  : TimeSpan::TicksPerSecond;
                const uint64_t wrap = ch == 'h' ? 24 : 60;
                // An hour and a half holds 90 whole minutes, and the wrap of 60 leaves the 30 to
                // print. rest is less than a day, so hours are already below 24.
                AppendPadded(out, static_cast<int64_t>(rest / unit % wrap), count);
                break;
            }
            case 'f':
            case 'F': {
                if (count > 7) {
                    return false;
                }
                int64_t fraction = static_cast<int64_t>(rest % TimeSpan::TicksPerSecond);
                for (size_t k = count; k < 7; ++k) {
                    fraction /= 10;
                }
                std::string digits;
                AppendPadded(digits, fraction, count);
                // Trimming touches the digits only: "s\.FF" of exactly four seconds gives "4.",
                // with the escaped point kept.
                if (ch == 'F') {
                    while (!digits.empty() && digits.back() == '0') {
                        digits.pop_back();
                    }
                }
                out += digits;
                break;
            }
            case '\'':
            case '"':
                count = AppendQuoted(out, format, i + 1, ch, ok) - i;
                if (!ok) {
                    return false;
                }
                break;
            case '%':
                if (i + 1 >= format.size() || format[i + 1] == '%') {
                    return false;
                }
                if (!FormatCustomSpan(out, value, format.substr(i + 1, 1))) {
                    return false;
                }
                count = 2;
                break;
            case '\\':
                if (i + 1 >= format.size()) {
                    return false;
                }
                out.push_back(format[i + 1]);
                count = 2;
                break;
            default:
                // Unlike dates, a span format has no free literals: they must be quoted or escaped.
                return false;
        }
        i += count;
    }
    return true;
}

} // namespace

// Case matters for 'd', 't', 'f' and 'g', where the capital selects a longer form, but not for
// 'm', 'y', 'o' and 'r'. The flag in the result tells Format to write with the invariant culture
// instead of the caller's.
std::optional<DateTimeFormatter::Standard> DateTimeFormatter::ExpandStandard(char letter, const CultureInfo& culture) {
    switch (letter) {
        case 'd':
            return Standard{culture.shortDatePattern, false};
        case 'D':
            return Standard{culture.longDatePattern, false};
        case 't':
            return Standard{culture.shortTimePattern, false};
        case 'T':
            return Standard{culture.longTimePattern, false};
        case 'f':
            return Standard{culture.longDatePattern + " " + culture.shortTimePattern, false};
        case 'F':
            return Standard{culture.longDatePattern + " " + culture.longTimePattern, false};
        case 'g':
            return Standard{culture.shortDatePattern + " " + culture.shortTimePattern, false};
        case 'G':
            return Standard{culture.shortDatePattern + " " + culture.longTimePattern, false};
        case 'M':
        case 'm':
            return Standard{culture.monthDayPattern, false};
        case 'Y':
        case 'y':
            return Standard{culture.yearMonthPattern, false};
        case 's':
            // The separators are quoted because a bare ':' would be replaced by the culture's own.
            return Standard{"yyyy'-'MM'-'dd'T'HH':'mm':'ss", true};
        case 'u':
            // 'Z' is literal text here, as 'GMT' is below: the fields are printed as the value
            // holds them, with no shift to UTC.
            return Standard{"yyyy'-'MM'-'dd HH':'mm':'ss'Z'", true};
        case 'o':
        case 'O':
            // Seven 'f' write the fraction down to the single tick, and 'K' adds the zone where
            // the kind has one.
            return Standard{"yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK", true};
        case 'r':
        case 'R':
            return Standard{"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", true};
        default:
            return std::nullopt;
    }
}

// A lone character is read as a standard letter, so a custom pattern of one specifier needs '%':
// "d" is the short date and "%d" the day number.
std::string DateTimeFormatter::Format(const DateTime& value, std::string_view format, const CultureInfo& culture) {
    std::string pattern(format);
    const CultureInfo* writing = &culture;
    if (format.size() <= 1) {
        const char letter = format.empty() ? 'G' : format[0];
        std::optional<Standard> standard = ExpandStandard(letter, culture);
        if (!standard) {
            Log::Warning("Format: \"{}\" is not a standard date format, using \"G\"", format);
            // 'G' has a case in ExpandStandard, so this second lookup has a value and the
            // dereference below holds.
            standard = ExpandStandard('G', culture);
        }
        pattern = std::move(standard->pattern);
        if (standard->invariant) {
            writing = &CultureInfo::Invariant();
        }
    }
    std::string out;
    if (!FormatCustomDate(out, value, pattern, *writing)) {
        Log::Warning("Format: \"{}\" is not a valid date format, using \"G\"", format);
        return Format(value, "G", culture);
    }
    return out;
}

std::string DateTimeFormatter::Format(const TimeSpan& value, std::string_view format, const CultureInfo& culture) {
    std::string out;
    if (format.empty() || format == "c" || format == "t" || format == "T") {
        AppendSpanDefault(out, value, 'c', culture);
        return out;
    }
    if (format == "g" || format == "G") {
        AppendSpanDefault(out, value, format[0], culture);
        return out;
    }
    // A single letter not handled above is refused before the walker sees it: "h" falls back to
    // "c", while "%h" prints the hours.
    if (format.size() == 1 || !FormatCustomSpan(out, value, format)) {
        Log::Warning("Format: \"{}\" is not a valid time span format, using \"c\"", format);
        // The walker may have written part of the text before it failed: "hh:mm" has already
        // appended the hours when the unquoted ':' stops it.
        out.clear();
        AppendSpanDefault(out, value, 'c', culture);
    }
    return out;
}

} // namespace engine
