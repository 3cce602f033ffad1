/*
 * Tests filling numbered placeholders in a text, first with ready strings through FormatComposite,
 * then with typed values through FormatValues, where the part after the colon takes effect.
 * Malformed text comes back as it was, with one warning.
 */
#include "engine/text/Format.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {

TEST(FormatTest, CompositeFormattingPlacesArguments) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* expected;
    };
    // Positive alignment pads on the left, negative on the right, and longer text is not cut.
    // Doubled braces are literal, so "{{{0}}}" is a brace, the item and a brace.
    const Case cases[] = {
        {"{0}-{1}", {"a", "b"}, "a-b"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{{{0}}}", {"a"}, "{a}"},
        {"{{0}}", {"a"}, "{0}"},
        {"[{0,5}]", {"ab"}, "[   ab]"},
        {"[{0,-5}]", {"ab"}, "[ab   ]"},
        {"[{0,1}]", {"abc"}, "[abc]"},
        {"[{0 , 4}]", {"x"}, "[   x]"},
        // Alignment counts characters, not bytes.
        {"[{0,3}]", {"\u00E9"}, "[  \u00E9]"},
        // Text has no format of its own: the format part is ignored, as for the platform's strings.
        {"{0:F2}", {"a"}, "a"},
        {"no items", {}, "no items"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format::FormatComposite(c.format, c.args), c.expected) << c.format;
    }
}

TEST(FormatTest, MalformedCompositeFormatsComeBackUnchanged) {
    // With two arguments the last index is 1, so "{2}" is well formed but out of range.
    const char* bad[] = {"{2}", "{0", "}", "a } b", "{x}", "{ 0}", "{0,}", "{0,-}", "{0:abc", "{0:a{b}", "{", "{-1}"};
    for (const char* format : bad) {
        LogCapture capture;
        EXPECT_EQ(Format::FormatComposite(format, {"a", "b"}), format);
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1u) << format;
    }
}

TEST(FormatTest, TypedArgumentsUseTheItemFormatAndCulture) {
    const CultureInfo german = *CultureInfo::Get("de-DE");
    EXPECT_EQ(Format::FormatValues("{0:#,0}", {1234567}), "1,234,567");
    EXPECT_EQ(Format::FormatValues("{0:#,0}", {int64_t{1234567}}, german), "1.234.567");
    EXPECT_EQ(Format::FormatValues("{0:mm}M {0:ss}S", {TimeSpan(0, 59, 59)}), "59M 59S");
    EXPECT_EQ(Format::FormatValues("{0:yyyy-MM-dd} {1}", {DateTime(2026, 12, 18), "x"}), "2026-12-18 x");
    EXPECT_EQ(Format::FormatValues("{0} {1} {2}", {0.1, 0.5f, true}), "0.1 0.5 True");
    // The item format runs before the padding: 0.25 becomes "25 %", four characters, and width 6
    // adds two spaces.
    EXPECT_EQ(Format::FormatValues("{0:N2}|{1,6:P0}", {1234.5, 0.25}, german), "1.234,50|  25 %");
    EXPECT_EQ(Format::FormatValues("{0}", {1.5}, german), "1,5");
    EXPECT_EQ(Format::FormatValues("{0:D3}", {7u}), "007");
}

} // namespace engine
