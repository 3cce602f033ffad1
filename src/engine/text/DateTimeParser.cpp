/*
 * Reads a date by walking a format pattern token by token against the text. ParseExact and Parse
 * both go through ParseWith, which expands a one-letter format, runs a Reader over the pattern and
 * hands the collected Fields to Build, where defaults, AM/PM and the weekday check are settled.
 * The Reader's position moves forward as tokens match, and a pattern succeeds only if the text is
 * used up at its end. ParseExact tries one format strictly, while Parse tries a list of forms
 * leniently and returns the first that gives a date.
 */
#include "engine/text/DateTimeParser.h"

#include "engine/core/Log.h"
#include "engine/text/CultureInfo.h"
#include "engine/text/DateTimeFormatter.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

#include <array>
#include <string>
#include <utility>

namespace engine {
namespace {

enum class Designator { None, Am, Pm };

// Values as written in the text, before Build interprets them. A -1 means the text did not supply
// the value, which keeps a missing month apart from a wrong one such as 0; the time parts simply
// default to 0.
struct Fields {
    int year = -1;
    int month = -1;
    int day = -1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int64_t fraction = 0; // ticks
    // Zero-based index into the culture's day names. Build compares it with DateTime's day number,
    // so both must start from the same day.
    int dayOfWeek = -1;
    Designator designator = Designator::None;
    bool twoDigitYear = false;
};

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Bytes outside A-Z pass through unchanged, so UTF-8 sequences stay intact but accented letters
// match only in the same case.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// An empty prefix matches any text, which is why callers rule out empty names and designators
// first.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(prefix[i])) {
            return false;
        }
    }
    return true;
}

// The result is at least 1, so the format index in Run moves on after each specifier.
size_t RepeatCount(std::string_view format, size_t pos) {
    size_t end = pos + 1;
    while (end < format.size() && format[end] == format[pos]) {
        ++end;
    }
    return end - pos;
}

// Serves a single run: pos is not reset, and the text and culture are only referenced, so both
// must outlive the reader. pos stays at or below text.size(), which the substr(pos) calls rely on.
class Reader {
public:
    Reader(std::string_view input, const CultureInfo& readCulture, bool isLenient)
        : text(input), culture(readCulture), lenient(isLenient) {}

    // On failure the fields may be partly filled and must be discarded. Token reports through
    // count how many format characters it used.
    bool Run(std::string_view format, Fields& fields) {
        size_t i = 0;
        while (i < format.size()) {
            size_t count = 1;
            const bool skippedBefore = skippedOptional;
            if (!Token(format, i, count, fields)) {
                return false;
            }
            // Only the token right after a missing designator may lean on it.
            if (skippedBefore) {
                skippedOptional = false;
            }
            i += count;
        }
        if (lenient) {
            SkipWhite();
        }
        return pos == text.size();
    }

private:
    // Takes digits greedily up to maxDigits and leaves pos and value alone when there are fewer
    // than minDigits. With a minimum of 0 it succeeds on no digits and yields 0.
    bool Digits(size_t minDigits, size_t maxDigits, int& value) {
        size_t n = 0;
        int result = 0;
        while (n < maxDigits && pos + n < text.size() && text[pos + n] >= '0' && text[pos + n] <= '9') {
            result = result * 10 + (text[pos + n] - '0');
            ++n;
        }
        if (n < minDigits) {
            return false;
        }
        pos += n;
        value = result;
        return true;
    }

    // One or two digits for "M", exactly two for "MM"; the lenient reader takes one or two for both.
    bool Field(size_t count, int& value) {
        if (count == 1 || lenient) {
            return Digits(1, 2, value);
        }
        return Digits(2, 2, value);
    }

    bool Literal(std::string_view expected) {
        if (text.substr(pos).starts_with(expected)) {
            pos += expected.size();
            return true;
        }
        return false;
    }

    // The longest of the names that the text starts with.
    template <size_t N> bool Name(const std::array<std::string, N>& names, int& index) {
        // Taking the longest match matters when one name begins another: with "Mar" and "Mars",
        // stopping at the first would leave an "s" that the next token cannot read.
        size_t best = 0;
        for (size_t k = 0; k < N; ++k) {
            if (!names[k].empty() && names[k].size() > best && StartsWithIgnoreCase(text.substr(pos), names[k])) {
                best = names[k].size();
                index = static_cast<int>(k);
            }
        }
        pos += best;
        return best > 0;
    }

    void SkipWhite() {
        while (pos < text.size() && IsWhite(text[pos])) {
            ++pos;
        }
    }

    bool Token(std::string_view format, size_t i, size_t& count, Fields& fields) {
        const char ch = format[i];
        switch (ch) {
            case 'y': {
                count = RepeatCount(format, i);
                if (count <= 2) {
                    // Makes Build add the century, since 24 on its own would be the year 24.
                    fields.twoDigitYear = true;
                    return Field(count, fields.year);
                }
                return Digits(count, count, fields.year);
            }
            case 'M':
                count = RepeatCount(format, i);
                if (count <= 2) {
                    return Field(count, fields.month);
                }
                if (int index = 0;
                    count == 3 ? Name(culture.abbreviatedMonthNames, index) : Name(culture.monthNames, index)) {
                    fields.month = index + 1;
                    return true;
                }
                return false;
            case 'd':
                count = RepeatCount(format, i);
                if (count <= 2) {
                    return Field(count, fields.day);
                }
                return count == 3 ? Name(culture.abbreviatedDayNames, fields.dayOfWeek)
                                  : Name(culture.dayNames, fields.dayOfWeek);
            case 'h':
            case 'H':
                count = RepeatCount(format, i);
                return Field(count, fields.hour);
            case 'm':
                count = RepeatCount(format, i);
                return Field(count, fields.minute);
            case 's':
                count = RepeatCount(format, i);
                return Field(count, fields.second);
            case 'f':
            case 'F': {
                count = RepeatCount(format, i);
                // Seven digits are the resolution of a tick, and the scaling below only pads up to
                // seven.
                if (count > 7) {
                    return false;
                }
                const size_t start = pos;
                int value = 0;
                // 'f' demands exactly count digits, while 'F' accepts fewer, even none.
                if (!Digits(ch == 'f' ? count : 0, count, value)) {
                    return false;
                }
                int64_t ticks = value;
                // Scales by the digits actually read, not by the specifier's length: "25" under
                // FFFFFFF is multiplied by ten five times and gives 2500000 ticks, a quarter of a
                // second.
                for (size_t k = pos - start; k < 7; ++k) {
                    ticks *= 10;
                }
                fields.fraction = ticks;
                return true;
            }
            case 't': {
                count = RepeatCount(format, i);
                auto matches = [&](const std::string& designator) {
                    if (designator.empty()) {
                        return false;
                    }
                    // A single 't' compares and consumes just the first character of the
                    // designator; longer runs need all of it.
                    if (count == 1) {
                        return !text.substr(pos).empty() && LowerAscii(text[pos]) == LowerAscii(designator[0]);
                    }
                    return StartsWithIgnoreCase(text.substr(pos), designator);
                };
                if (matches(culture.amDesignator)) {
                    pos += count == 1 ? 1 : culture.amDesignator.size();
                    fields.designator = Designator::Am;
                    return true;
                }
                if (matches(culture.pmDesignator)) {
                    pos += count == 1 ? 1 : culture.pmDesignator.size();
                    fields.designator = Designator::Pm;
                    return true;
                }
                // Cultures without designators write nothing; the lenient reader also takes 24-hour text.
                skippedOptional = true;
                return lenient || (culture.amDesignator.empty() && culture.pmDesignator.empty());
            }
            case ':':
                return Literal(culture.timeSeparator);
            case '/':
                return Literal(culture.dateSeparator);
            case '\'':
            case '"': {
                std::string literal;
                size_t k = i + 1;
                while (k < format.size() && format[k] != ch) {
                    // A backslash inside quotes makes the next character literal, so the quote
                    // character itself can appear there.
                    if (format[k] == '\\' && k + 1 < format.size()) {
                        ++k;
                    }
                    literal.push_back(format[k++]);
                }
                if (k >= format.size()) {
                    return false;
                }
                // Counts both quotes and any backslashes, so it can exceed the length of the
                // literal matched.
                count = k + 1 - i;
                return Literal(literal);
            }
            case '%':
                if (i + 1 >= format.size() || format[i + 1] == '%') {
                    return false;
                }
                count = 2;
                {
                    size_t inner = 1;
                    // The inner call sees a one-character format, so "%dd" is read as a lone 'd'
                    // followed by another lone 'd'.
                    return Token(format.substr(i + 1, 1), 0, inner, fields);
                }
            case '\\':
                if (i + 1 >= format.size()) {
                    return false;
                }
                count = 2;
                return Literal(format.substr(i + 1, 1));
            // Reaching one of these fails the pattern, and the log entry sets it apart from text
            // that merely does not match.
            case 'z':
            case 'K':
            case 'g':
                Log::Warning("Format: date parsing does not read '{}' in \"{}\"", ch, format);
                return false;
            default:
                // Reaching the end of the text also satisfies a space. For "h:mm tt" and "14:30"
                // the space passes here, then the missing designator is tolerated, and the hour
                // stays 14. In strict mode a space is an ordinary literal.
                if (lenient && IsWhite(ch)) {
                    const size_t start = pos;
                    SkipWhite();
                    // The space next to a designator that is not there need not be there either.
                    return pos > start || pos == text.size() || std::exchange(skippedOptional, false);
                }
                return Literal(format.substr(i, 1));
        }
    }

    std::string_view text;
    const CultureInfo& culture;
    bool lenient;
    size_t pos = 0;
    bool skippedOptional = false;
};

// Takes the fields by value because it completes them in place before creating the date.
std::optional<DateTime> Build(Fields fields) {
    if (fields.twoDigitYear && fields.year >= 0) {
        // Two-digit years fall in 1950-2049.
        fields.year += fields.year < 50 ? 2000 : 1900;
    }
    // The clock is read only when a date part is missing, so a full date does not depend on the
    // current day. A weekday name does not count as a date part: alone, it is checked against
    // today.
    if (fields.year < 0 || fields.month < 0 || fields.day < 0) {
        const DateTime today = Clock::Now();
        if (fields.year < 0 && fields.month < 0 && fields.day < 0) {
            fields.year = today.Year();
            fields.month = today.Month();
            fields.day = today.Day();
        } else {
            fields.year = fields.year < 0 ? today.Year() : fields.year;
            // Once any date part was given, a missing month or day becomes 1, so "MMMM yyyy"
            // yields the first of that month.
            fields.month = fields.month < 0 ? 1 : fields.month;
            fields.day = fields.day < 0 ? 1 : fields.day;
        }
    }
    // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13. An hour such as 14 next to a designator
    // is refused, whichever designator it is.
    if (fields.designator != Designator::None) {
        if (fields.hour > 12) {
            return std::nullopt;
        }
        if (fields.designator == Designator::Am && fields.hour == 12) {
            fields.hour = 0;
        } else if (fields.designator == Designator::Pm && fields.hour < 12) {
            fields.hour += 12;
        }
    }
    // The reader checks digit counts, not ranges, so a month of 99 gets this far and relies on
    // TryCreate to refuse it.
    std::optional<DateTime> date =
        DateTime::TryCreate(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
    if (!date) {
        return std::nullopt;
    }
    // A weekday that contradicts the date rejects the text instead of being ignored.
    if (fields.dayOfWeek >= 0 && static_cast<int>(date->DayOfWeek()) != fields.dayOfWeek) {
        return std::nullopt;
    }
    return date->AddTicks(fields.fraction);
}

// Each call uses fresh Fields and a fresh Reader, so a failed attempt leaves nothing behind for
// the next form.
std::optional<DateTime> ParseWith(std::string_view text, std::string_view format, const CultureInfo& culture,
                                  bool lenient) {
    std::string pattern(format);
    const CultureInfo* reading = &culture;
    // Length decides the meaning: "d" is a standard format to expand, while "%d" has two
    // characters and stays a custom pattern.
    if (format.size() == 1) {
        std::optional<DateTimeFormatter::Standard> standard = DateTimeFormatter::ExpandStandard(format[0], culture);
        if (!standard) {
            Log::Warning("Format: \"{}\" is not a standard date format", format);
            return std::nullopt;
        }
        pattern = std::move(standard->pattern);
        if (standard->invariant) {
            // The names and separators must come from the culture the pattern is written in, not
            // from the caller's.
            reading = &CultureInfo::Invariant();
        }
    }
    // Without this check, empty text would match an empty pattern and Build would return today's
    // date.
    if (pattern.empty()) {
        return std::nullopt;
    }
    Fields fields;
    Reader reader(text, *reading, lenient);
    if (!reader.Run(pattern, fields)) {
        return std::nullopt;
    }
    return Build(fields);
}

} // namespace

// White space around the text is not skipped here, so it has to be matched by the format.
std::optional<DateTime> DateTimeParser::ParseExact(std::string_view text, std::string_view format,
                                                   const CultureInfo& culture) {
    return ParseWith(text, format, culture, false);
}

// Leading white space is removed once here; trailing white space is skipped by the lenient reader
// at the end of each form.
std::optional<DateTime> DateTimeParser::Parse(std::string_view text, const CultureInfo& culture) {
    while (!text.empty() && IsWhite(text.front())) {
        text.remove_prefix(1);
    }
    // The separators are quoted so that they match as written; a bare ':' would stand for the
    // culture's time separator.
    static constexpr std::string_view isoForms[] = {
        "yyyy'-'MM'-'dd HH':'mm':'ss'.'FFFFFFF",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'FFFFFFF",
        "yyyy'-'MM'-'dd HH':'mm':'ss",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss",
        "yyyy'-'MM'-'dd HH':'mm",
        "yyyy'-'MM'-'dd'T'HH':'mm",
        "yyyy'-'MM'-'dd",
    };
    // A shorter form cannot cut off longer text, because leftovers fail it: "2024-03-05 14:30"
    // fails the forms with seconds and matches the first one ending in minutes.
    for (const std::string_view form : isoForms) {
        if (std::optional<DateTime> date = ParseWith(text, form, culture, true)) {
            return date;
        }
    }
    // Tried after the ISO forms, so text that reads as ISO gives the same date whatever order the
    // culture puts day and month in.
    const std::string cultureForms[] = {
        culture.shortDatePattern + " " + culture.longTimePattern,
        culture.shortDatePattern + " " + culture.shortTimePattern,
        culture.shortDatePattern,
        culture.longDatePattern + " " + culture.longTimePattern,
        culture.longDatePattern + " " + culture.shortTimePattern,
        culture.longDatePattern,
    };
    for (const std::string& form : cultureForms) {
        if (std::optional<DateTime> date = ParseWith(text, form, culture, true)) {
            return date;
        }
    }
    return std::nullopt;
}

} // namespace engine
