/*
 * Pins the text that Format::ToString gives for dates and time spans under custom patterns,
 * one-letter standard formats and malformed ones. Date tests mostly pass tables of value, format,
 * culture and expected text to Check, built around two shared moments, one with a fraction and one
 * on a whole second. Span tests call Format directly, and the tests for bad formats count warnings
 * through a LogCapture.
 */
#include "engine/text/DateTimeFormatter.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Dereferences the lookup unchecked, so the name must be a known culture. Check handles the empty
// name before it gets here.
CultureInfo Named(std::string_view name) {
    return *CultureInfo::Get(name);
}

// Sunday 9 March 2025, 07:05:03.0456789.
const DateTime Morning = DateTime(2025, 3, 9, 7, 5, 3).AddTicks(456'789);
// The same day at 19:05, a whole second.
const DateTime Evening = DateTime(2025, 3, 9, 19, 5, 0);

struct Case {
    DateTime value;
    const char* format;
    const char* culture;
    const char* expected;
};

void Check(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        // The invariant culture is passed explicitly, so no row depends on whichever culture is
        // current.
        const CultureInfo culture = c.culture[0] == '\0' ? CultureInfo::Invariant() : Named(c.culture);
        EXPECT_EQ(Format::ToString(c.value, c.format, culture), c.expected)
            << "\"" << c.format << "\" in \"" << c.culture << "\"";
    }
}

} // namespace

// Fractions are cut, not rounded: 0.0456789 gives 045 for "fff" and 0456 for "FFFF". A lone
// specifier needs "%", since "d" by itself is the standard short date while "%d" is the day, 9. On
// the 12-hour clock both 0:30 and 12:30 show hour 12, told apart by AM and PM.
TEST(DateTimeFormatterTest, CustomSpecifiers) {
    Check({
        {Morning, "yyyy-MM-dd HH:mm:ss", "", "2025-03-09 07:05:03"},
        {Morning, "yy M d H m s", "", "25 3 9 7 5 3"},
        {Morning, "MMM MMMM ddd dddd", "", "Mar March Sun Sunday"},
        {Morning, "MMM MMMM ddd dddd", "de-DE", "M\u00E4rz M\u00E4rz So. Sonntag"},
        {Morning, "MMM MMMM ddd dddd", "fr-FR", "mars mars dim. dimanche"},
        {Evening, "hh:mm tt", "", "07:05 PM"},
        {Evening, "h:mm tt", "ko-KR", "7:05 \uC624\uD6C4"},
        {DateTime(2025, 3, 9, 0, 30, 0), "h tt", "", "12 AM"},
        {DateTime(2025, 3, 9, 12, 30, 0), "h tt", "", "12 PM"},
        {Morning, "fff", "", "045"},
        {Morning, "fffffff", "", "0456789"},
        {Morning, "FFFF", "", "0456"},
        {DateTime(2025, 3, 9, 7, 5, 3, 500), "ss.FFF", "", "03.5"},
        // A whole second drops the decimal point with the fraction.
        {Evening, "ss.FFF", "", "00"},
        {Morning, "'year' yyyy \\y", "", "year 2025 y"},
        {Morning, "\"at\" H", "", "at 7"},
        {Morning, "%d", "", "9"},
        {Morning, "%M/%y", "", "3/25"},
        {DateTime(5, 1, 1), "yyyy yy y", "", "0005 05 5"},
        {Morning, "gg yyyy", "", "A.D. 2025"},
    });
}

// Unquoted "/" and ":" stand for the culture's separators. The edited invariant copy therefore
// turns "dd/MM HH:mm" into 09-03 07.05, and de-DE gives 09.03.
TEST(DateTimeFormatterTest, SeparatorsComeFromTheCulture) {
    CultureInfo culture = CultureInfo::Invariant();
    culture.dateSeparator = "-";
    culture.timeSeparator = ".";
    Check({{Morning, "dd/MM HH:mm", "de-DE", "09.03 07:05"}});
    EXPECT_EQ(Format::ToString(Morning, "dd/MM HH:mm", culture), "09-03 07.05");
    // Quoted separators are literal, which is why the ISO forms quote them.
    EXPECT_EQ(Format::ToString(Morning, "dd'/'MM HH':'mm", culture), "09/03 07:05");
}

// An empty format gives the general form. "u" and "r" append Z and GMT without shifting the time:
// Morning has no kind and stays at 07:05:03. "o" does reflect the kind, adding Z for Utc and
// nothing for an unspecified one.
TEST(DateTimeFormatterTest, StandardFormats) {
    Check({
        {Morning, "", "", "03/09/2025 07:05:03"},
        {Morning, "G", "en-US", "3/9/2025 7:05:03 AM"},
        {DateTime(2026, 12, 18), "G", "en-US", "12/18/2026 12:00:00 AM"},
        {Morning, "G", "de-DE", "09.03.2025 07:05:03"},
        {Morning, "G", "ko-KR", "2025-03-09 \uC624\uC804 7:05:03"},
        {Morning, "g", "fr-FR", "09/03/2025 07:05"},
        {Morning, "d", "en-US", "3/9/2025"},
        {Morning, "D", "en-US", "Sunday, March 9, 2025"},
        {Morning, "D", "de-DE", "Sonntag, 9. M\u00E4rz 2025"},
        {Morning, "t", "en-US", "7:05 AM"},
        {Morning, "T", "", "07:05:03"},
        {Morning, "f", "", "Sunday, 09 March 2025 07:05"},
        {Morning, "M", "en-US", "March 9"},
        {Morning, "Y", "en-US", "March 2025"},
        // The machine forms ignore the culture.
        {Morning, "s", "de-DE", "2025-03-09T07:05:03"},
        {Morning, "u", "fr-FR", "2025-03-09 07:05:03Z"},
        {Morning, "o", "ko-KR", "2025-03-09T07:05:03.0456789"},
        {DateTime::SpecifyKind(Morning, DateTimeKind::Utc), "o", "", "2025-03-09T07:05:03.0456789Z"},
        {Morning, "r", "de-DE", "Sun, 09 Mar 2025 07:05:03 GMT"},
    });
}

// Each culture's date separator and general, short date and long time patterns, as the game's runtime has them.
TEST(DateTimeFormatterTest, CulturePatterns) {
    // Hour 15 tells 12-hour patterns from 24-hour ones. Day 9 and month 1 differ, so swapped
    // fields would show, and both have one digit, which reveals whether a pattern pads with zeros.
    const DateTime afternoon(1977, 1, 9, 15, 39, 50);
    Check({
        {afternoon, "G", "", "01/09/1977 15:39:50"},
        {afternoon, "d", "", "01/09/1977"},
        {afternoon, "dd/MM/yyyy", "", "09/01/1977"},
        {afternoon, "G", "en-US", "1/9/1977 3:39:50 PM"},
        {afternoon, "d", "en-US", "1/9/1977"},
        {afternoon, "dd/MM/yyyy", "en-US", "09/01/1977"},
        {afternoon, "G", "de-DE", "09.01.1977 15:39:50"},
        {afternoon, "d", "de-DE", "09.01.1977"},
        {afternoon, "dd/MM/yyyy", "de-DE", "09.01.1977"},
        {afternoon, "G", "fr-FR", "09/01/1977 15:39:50"},
        {afternoon, "d", "fr-FR", "09/01/1977"},
        {afternoon, "dd/MM/yyyy", "fr-FR", "09/01/1977"},
        {afternoon, "G", "ko-KR", "1977-01-09 \uC624\uD6C4 3:39:50"},
        {afternoon, "d", "ko-KR", "1977-01-09"},
        {afternoon, "g", "ko-KR", "1977-01-09 \uC624\uD6C4 3:39"},
        {afternoon, "dd/MM/yyyy", "ko-KR", "09-01-1977"},
        {DateTime(1977, 1, 9, 9, 5, 0), "G", "ko-KR", "1977-01-09 \uC624\uC804 9:05:00"},
    });
}

TEST(DateTimeFormatterTest, OffsetsFollowTheKind) {
    // POSIX zone strings count hours west of Greenwich as positive, so "KST-9" lies nine hours
    // east and prints as +09:00.
    testing_support::ScopedTimeZone zone("KST-9");
    const DateTime local = DateTime::SpecifyKind(Morning, DateTimeKind::Local);
    const DateTime utc = DateTime::SpecifyKind(Morning, DateTimeKind::Utc);
    EXPECT_EQ(Format::ToString(local, "K zzz zz z"), "+09:00 +09:00 +09 +9");
    EXPECT_EQ(Format::ToString(utc, "K zzz"), "Z +00:00");
    // Without a kind "K" writes nothing, yet "zzz" still shows the local offset.
    EXPECT_EQ(Format::ToString(Morning, "[K] zzz"), "[] +09:00");
    EXPECT_EQ(Format::ToString(local, "o"), "2025-03-09T07:05:03.0456789+09:00");
}

TEST(DateTimeFormatterTest, BadFormatsWarnAndUseTheGeneralForm) {
    // In order: an unknown letter, an unclosed quote, eight fraction digits where seven is the
    // widest run, a backslash with nothing to escape, and a percent sign followed by nothing or by
    // another one.
    const char* bad[] = {"Q", "yyyy'unclosed", "ffffffff", "HH\\", "%", "%%"};
    for (const char* format : bad) {
        // A fresh capture for each format keeps the expected count at one; a capture outside the
        // loop would add the warnings up.
        LogCapture capture;
        EXPECT_EQ(Format::ToString(Morning, format), "03/09/2025 07:05:03") << format;
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1u) << format;
    }
}

// The game's countdown texts: "{0:mm}M {0:ss}S" and friends read the span's components. Every literal of a span
// format, spaces too, must be quoted or escaped.
TEST(DateTimeFormatterTest, TimeSpanCustomFormatsShowComponents) {
    struct SpanCase {
        TimeSpan value;
        const char* format;
        const char* expected;
    };
    // Specifiers show components, not totals: 25 hours give 01D 01H, and 24 hours without a day
    // specifier give 00H. The sign is dropped as well, so a negative span prints as 01:02:03 and a
    // caller who needs the minus must add it. Repeated letters set a minimum width, so 100 days
    // under "dd" stay 100.
    const SpanCase cases[] = {
        {TimeSpan(0, 59, 59), "mm'M 'ss'S'", "59M 59S"},
        {TimeSpan(1, 0, 0), "hh'H 'mm'M'", "01H 00M"},
        {TimeSpan(25, 0, 0), "dd'D 'hh'H'", "01D 01H"},
        {TimeSpan(24, 0, 0), "hh\\H\\ mm\\M\\ ss\\S", "00H 00M 00S"},
        {TimeSpan(100, 0, 0, 0), "dd", "100"},
        {TimeSpan(3, 4, 5, 6), "d\\.h\\:m\\:s", "3.4:5:6"},
        {TimeSpan(0, 0, 0, 1, 230), "ss\\.fff' 'ss\\.FFF", "01.230 01.23"},
        {-TimeSpan(0, 1, 2, 3), "hh\\:mm\\:ss", "01:02:03"},
        {TimeSpan(0, 0, 5), "%s", "5"},
    };
    for (const SpanCase& c : cases) {
        EXPECT_EQ(Format::ToString(c.value, c.format), c.expected) << c.format;
    }
}

TEST(DateTimeFormatterTest, TimeSpanStandardFormats) {
    // The arguments are days, hours, minutes, seconds and milliseconds. "c" puts a point after the
    // days and writes seven fraction digits; "g" uses a colon, leaves the hours unpadded and trims
    // the fraction to .005; "G" pads the hours and keeps all seven digits.
    const TimeSpan span = -TimeSpan(1, 2, 3, 4, 5);
    EXPECT_EQ(Format::ToString(span), "-1.02:03:04.0050000");
    EXPECT_EQ(Format::ToString(span, "c"), "-1.02:03:04.0050000");
    EXPECT_EQ(Format::ToString(span, "g"), "-1:2:03:04.005");
    EXPECT_EQ(Format::ToString(span, "G"), "-1:02:03:04.0050000");
    EXPECT_EQ(Format::ToString(TimeSpan(0, 5, 0), ""), "00:05:00");
    EXPECT_EQ(Format::ToString(TimeSpan(0, 5, 0), "g"), "0:05:00");
    // "g" takes its decimal separator from the culture, hence the comma.
    EXPECT_EQ(Format::ToString(TimeSpan(0, 0, 0, 1, 500), "g", Named("de-DE")), "0:00:01,5");
}

// A rejected format still yields text, the span's default form, along with one warning. "mm'M'
// ss'S'" fails through its bare space alone, and "hhh" is one letter longer than the accepted
// "hh".
TEST(DateTimeFormatterTest, TimeSpanFormatsWithoutQuotesAreRejected) {
    // Span formats have no free literals: "hh:mm" must be written "hh\:mm".
    for (const char* format : {"hh:mm", "mm'M' ss'S'", "x", "hhh", "ffffffff", "'open"}) {
        LogCapture capture;
        EXPECT_EQ(Format::ToString(TimeSpan(1, 2, 3), format), "01:02:03") << format;
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1u) << format;
    }
}

} // namespace engine
