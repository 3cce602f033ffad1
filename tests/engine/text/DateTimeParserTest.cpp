/*
 * Tests reading dates from text, either by an explicit pattern or through the general parser,
 * which accepts several common forms for a culture. The fixture fixes the clock before each test,
 * since fields absent from the text can be filled from today's date. CheckExact runs tables in
 * which an empty expected value means the text must be refused. Another test formats a value and
 * parses the result again in five cultures.
 */
#include "engine/text/DateTimeParser.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualClock.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// An empty name picks the invariant culture. Any other name must be known, because the lookup
// result is dereferenced unchecked.
CultureInfo Named(std::string_view name) {
    return name.empty() ? CultureInfo::Invariant() : *CultureInfo::Get(name);
}

// Dates without a year or without a day take them from the clock, so the clock is fixed.
class DateTimeParserTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        // The base set-up goes first so that nothing it does can replace the clock set on the next
        // line.
        RuntimeFixture::SetUp();
        // This date turns up in the expected values: "07:05 PM" alone must parse to 20 July 2031,
        // 19:05. A parser that read the real clock would fail those rows.
        Clock::Set(std::make_shared<ManualClock>(DateTime(2031, 7, 20, 10, 0, 0, DateTimeKind::Utc), TimeSpan::Zero()));
    }
};

struct Case {
    const char* text;
    const char* format;
    const char* culture;
    std::optional<DateTime> expected;
};

void CheckExact(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        const std::optional<DateTime> parsed = Format::TryParseExact(c.text, c.format, Named(c.culture));
        // Presence is compared before the values, so a wrong refusal is reported here and an empty
        // optional is never dereferenced below.
        EXPECT_EQ(parsed.has_value(), c.expected.has_value()) << "\"" << c.text << "\" as \"" << c.format << "\"";
        if (parsed && c.expected) {
            EXPECT_EQ(parsed->Ticks(), c.expected->Ticks()) << "\"" << c.text << "\" as \"" << c.format << "\"";
            // The kind is checked apart from the ticks, and a date read by pattern must come out
            // without one.
            EXPECT_EQ(parsed->Kind(), DateTimeKind::Unspecified);
        }
    }
}

} // namespace

// What gets filled in depends on what is present. A bare time takes today's date and "03-09" takes
// the year 2031, but a day alone lands in January, not in the clock's July, and a year alone gives
// 1 January. Two-digit years split at 50: 49 is 2049 and 50 is 1950. Month names match in any
// case, as "mar" shows.
TEST_F(DateTimeParserTest, ExactFormsReadWhatTheyDescribe) {
    CheckExact({
        {"2025-03-09 07:05:00", "yyyy-MM-dd HH:mm:ss", "", DateTime(2025, 3, 9, 7, 5, 0)},
        {"09.03.2025 23:59:59", "dd.MM.yyyy HH:mm:ss", "de-DE", DateTime(2025, 3, 9, 23, 59, 59)},
        {"3/9/2025", "M/d/yyyy", "en-US", DateTime(2025, 3, 9)},
        {"09 mar 2025", "dd MMM yyyy", "", DateTime(2025, 3, 9)},
        {"Sunday, March 9, 2025", "dddd, MMMM d, yyyy", "en-US", DateTime(2025, 3, 9)},
        {"9 mars 2025", "d MMMM yyyy", "fr-FR", DateTime(2025, 3, 9)},
        {"07:05 PM", "hh:mm tt", "", DateTime(2031, 7, 20, 19, 5, 0)},
        {"12:00 AM", "hh:mm tt", "", DateTime(2031, 7, 20, 0, 0, 0)},
        {"12:30 PM", "hh:mm tt", "", DateTime(2031, 7, 20, 12, 30, 0)},
        {"\uC624\uD6C4 3:04:05", "tt h:mm:ss", "ko-KR", DateTime(2031, 7, 20, 15, 4, 5)},
        {"03-09", "MM-dd", "", DateTime(2031, 3, 9)},
        {"07:05:03.045", "HH:mm:ss.fff", "", DateTime(2031, 7, 20, 7, 5, 3, 45)},
        {"07:05:03.5", "HH:mm:ss.FFF", "", DateTime(2031, 7, 20, 7, 5, 3, 500)},
        {"49", "yy", "", DateTime(2049, 1, 1)},
        {"50", "yy", "", DateTime(1950, 1, 1)},
        {"2025-03-09T07:05:03", "s", "de-DE", DateTime(2025, 3, 9, 7, 5, 3)},
        {"d9", "'d'%d", "", DateTime(2031, 1, 9)},
    });
}

// Digit counts are strict: "3" does not satisfy "MM", nor "04" "fff". Spaces at either end are
// refused, and so are impossible values such as 30 February or hour 24. A weekday must agree with
// its date: 9 March 2025 was a Sunday, so "Monday" fails. "hh" stops at 12, which rules out 13:00
// PM.
TEST_F(DateTimeParserTest, ExactFormsRejectEverythingElse) {
    CheckExact({
        {"2025-3-09 07:05:00", "yyyy-MM-dd HH:mm:ss", "", std::nullopt},
        {"2025-02-30 00:00:00", "yyyy-MM-dd HH:mm:ss", "", std::nullopt},
        {"2025-03-09 24:00:00", "yyyy-MM-dd HH:mm:ss", "", std::nullopt},
        {"2025-03-09 07:60:00", "yyyy-MM-dd HH:mm:ss", "", std::nullopt},
        {"2025-03-09 07:05:00 ", "yyyy-MM-dd HH:mm:ss", "", std::nullopt},
        {" 2025-03-09 07:05:00", "yyyy-MM-dd HH:mm:ss", "", std::nullopt},
        {"2025-03-09", "yyyy-MM-dd HH:mm:ss", "", std::nullopt},
        {"25-03-09 07:05:00", "yyyy-MM-dd HH:mm:ss", "", std::nullopt},
        {"2025/03/09 07:05:00", "yyyy-MM-dd HH:mm:ss", "", std::nullopt},
        {"09.03.2025", "dd/MM/yyyy", "", std::nullopt},
        {"Monday, March 9, 2025", "dddd, MMMM d, yyyy", "en-US", std::nullopt},
        {"13:00 PM", "hh:mm tt", "", std::nullopt},
        {"07:05 XM", "hh:mm tt", "", std::nullopt},
        {"07:05:03.04", "HH:mm:ss.fff", "", std::nullopt},
        {"", "yyyy", "", std::nullopt},
    });
}

// The formatter can write offsets, but exact parsing refuses a pattern that contains them. The
// warning names the specifier, so the cause can be told from text that merely does not match.
TEST_F(DateTimeParserTest, ZoneSpecifiersAreNotReadAndSayWhy) {
    LogCapture capture;
    EXPECT_FALSE(Format::TryParseExact("2025-03-09T07:05:03+09:00", "yyyy-MM-ddTHH:mm:sszzz").has_value());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'z'"));
}

// Stored dates are written and read back with the same pattern and culture, losing only the fraction.
TEST_F(DateTimeParserTest, StoredDatesReadBackToTheSecondInEveryCulture) {
    // The added ticks are 0.1234567 seconds, which neither pattern below writes, so the value
    // expected back is the whole second.
    const DateTime value = DateTime(2025, 3, 9, 7, 5, 3).AddTicks(1'234'567);
    for (const char* name : {"", "en-US", "de-DE", "fr-FR", "ko-KR"}) {
        const std::string text = Format::ToString(value, "yyyy-MM-dd HH:mm:ss", Named(name));
        EXPECT_EQ(Format::TryParseExact(text, "yyyy-MM-dd HH:mm:ss", Named(name)), DateTime(2025, 3, 9, 7, 5, 3))
            << text << " in \"" << name << "\"";
        // This form differs by culture, 3/9/2025 7:05:03 AM in en-US but 09.03.2025 07:05:03 in
        // de-DE, so the text must be read with the culture that wrote it.
        const std::string general = Format::ToString(value, "G", Named(name));
        EXPECT_EQ(Format::TryParseDateTime(general, Named(name)), DateTime(2025, 3, 9, 7, 5, 3))
            << general << " in \"" << name << "\"";
    }
}

// Year-first text is read under de-DE and fr-FR too, while slashed dates follow the culture's
// order: "1/2/2026" in en-US is 2 January. Unlike exact parsing, this skips outer and repeated
// spaces, and en-US takes 24-hour times as well.
TEST_F(DateTimeParserTest, GeneralParsingTakesTheCommonForms) {
    struct GeneralCase {
        const char* text;
        const char* culture;
        DateTime expected;
    };
    const GeneralCase cases[] = {
        {"2025-03-09 07:05:00", "", DateTime(2025, 3, 9, 7, 5, 0)},
        {"2025-03-09T07:05:00", "de-DE", DateTime(2025, 3, 9, 7, 5, 0)},
        {"2025-03-09 07:05", "", DateTime(2025, 3, 9, 7, 5, 0)},
        {"2025-03-09", "fr-FR", DateTime(2025, 3, 9)},
        {"2025-03-09 07:05:00.123", "", DateTime(2025, 3, 9, 7, 5, 0, 123)},
        {"  2025-03-09 07:05:00  ", "", DateTime(2025, 3, 9, 7, 5, 0)},
        {"03/09/2025 07:05:00", "", DateTime(2025, 3, 9, 7, 5, 0)},
        {"12/18/2026 12:00:00 AM", "en-US", DateTime(2026, 12, 18)},
        {"12/18/2026 3:04 PM", "en-US", DateTime(2026, 12, 18, 15, 4, 0)},
        {"12/18/2026 15:04:05", "en-US", DateTime(2026, 12, 18, 15, 4, 5)},
        {"12/18/2026", "en-US", DateTime(2026, 12, 18)},
        {"1/2/2026  3:04:05   pm", "en-US", DateTime(2026, 1, 2, 15, 4, 5)},
        {"18.12.2026 15:04:05", "de-DE", DateTime(2026, 12, 18, 15, 4, 5)},
        {"18.12.2026", "de-DE", DateTime(2026, 12, 18)},
        {"2026-12-18 \uC624\uD6C4 3:04:05", "ko-KR", DateTime(2026, 12, 18, 15, 4, 5)},
        {"2026-12-18 \uC624\uC804 3:04", "ko-KR", DateTime(2026, 12, 18, 3, 4, 0)},
        {"1977-01-09 \uC624\uD6C4 3:39:50", "ko-KR", DateTime(1977, 1, 9, 15, 39, 50)},
        {"2026-12-18 15:04:05", "ko-KR", DateTime(2026, 12, 18, 15, 4, 5)},
        {"Friday, December 18, 2026", "en-US", DateTime(2026, 12, 18)},
    };
    for (const GeneralCase& c : cases) {
        EXPECT_EQ(Format::TryParseDateTime(c.text, Named(c.culture)), c.expected) << c.text << " in " << c.culture;
    }
}

// "31/12/2026" fails in en-US because 31 would be the month. A trailing Z is refused too, so text
// written with the "u" format does not read back here.
TEST_F(DateTimeParserTest, GeneralParsingRejectsNonDates) {
    struct BadCase {
        const char* text;
        const char* culture;
    };
    const BadCase cases[] = {
        {"", ""},
        {"hello", ""},
        {"2026-13-01", ""},
        {"2026-12-18 25:00:00", ""},
        {"31/12/2026", "en-US"},
        {"12/18/2026 13:00:00 PM", "en-US"},
        {"18.12.2026 15:04:05 extra", "de-DE"},
        {"2026-12-18 07:05:00Z", ""},
    };
    for (const BadCase& c : cases) {
        EXPECT_FALSE(Format::TryParseDateTime(c.text, Named(c.culture)).has_value()) << c.text << " in " << c.culture;
    }
}

} // namespace engine
