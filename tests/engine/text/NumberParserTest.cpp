/*
 * Pins how Format turns text into double, float, int and int64_t values under a given CultureInfo,
 * and which texts it has to refuse. Tables of text and expected value go through the TryParse
 * calls, which return an optional: filled on success, empty when the text does not parse. For real
 * numbers an overflow still parses and gives an infinity, while for integers it is a failure.
 * Cultures are held by value, so a test can alter its own copy without affecting the others.
 */
#include "engine/text/NumberParser.h"

#include "engine/text/Format.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace engine {
namespace {

// Returns a copy that the caller may keep or change. The result of Get is dereferenced without a
// test, so the name has to be one that Get knows.
CultureInfo Named(std::string_view name) {
    return *CultureInfo::Get(name);
}

} // namespace

TEST(NumberParserTest, DoublesInTheInvariantCulture) {
    struct Case {
        const char* text;
        double expected;
    };
    // Here the comma groups and the dot is the decimal point. A magnitude that is too large parses
    // as an infinity and one that is too small as zero. 9007199254740993 is 2^53 + 1, halfway
    // between the doubles ending in 992 and 994, and the tie goes to the even one, 992.
    const Case cases[] = {
        {"42", 42.0},
        {"  42\t", 42.0},
        {"-1.5e3", -1500.0},
        {"+.5", 0.5},
        {"5.", 5.0},
        {"1E-2", 0.01},
        {"1e+2", 100.0},
        {"1,234.5", 1234.5},
        {"1,234,567", 1234567.0},
        {"0.1", 0.1},
        {"000123.4500", 123.45},
        // Correctly rounded: the nearest double, as a literal would be.
        {"9007199254740993", 9007199254740992.0},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"1e400", std::numeric_limits<double>::infinity()},
        {"-1e400", -std::numeric_limits<double>::infinity()},
        {"1e-400", 0.0},
        {"Infinity", std::numeric_limits<double>::infinity()},
        {"-infinity", -std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = Format::TryParseDouble(c.text, CultureInfo::Invariant());
        // ASSERT leaves the test on an empty result, because the next line dereferences it.
        ASSERT_TRUE(value.has_value()) << c.text;
        // Compared exactly rather than within a tolerance, so a result one representable step away
        // from the expected double fails.
        EXPECT_EQ(*value, c.expected) << c.text;
    }
    // NaN is unequal to itself, so it cannot sit in the table above, which compares with ==.
    EXPECT_TRUE(std::isnan(*Format::TryParseDouble("NaN", CultureInfo::Invariant())));
}

// Zero reads without a sign, however it is written, as the game's runtime reads it.
TEST(NumberParserTest, ZeroHasNoSign) {
    // "-1e-400" is not written as zero but underflows to it, so the sign has to be dropped after
    // the value is known, not just when the digits are zeros.
    for (const char* text : {"-0", "-0.0", "-0e5", "-.0", "-1e-400", "0", "+0"}) {
        const std::optional<double> value = Format::TryParseDouble(text, CultureInfo::Invariant());
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(*value, 0.0) << text;
        // -0.0 == 0.0 holds, so the comparison above would accept a negative zero; the sign bit is
        // what tells them apart.
        EXPECT_FALSE(std::signbit(*value)) << text;
        const std::optional<float> single = Format::TryParseFloat(text, CultureInfo::Invariant());
        ASSERT_TRUE(single.has_value()) << text;
        EXPECT_FALSE(std::signbit(*single)) << text;
    }
    // The smallest negative double is tiny but not zero, so it keeps its sign.
    EXPECT_TRUE(std::signbit(*Format::TryParseDouble("-4.9e-324", CultureInfo::Invariant())));
}

TEST(NumberParserTest, DoublesFollowTheCultureSeparators) {
    struct Case {
        const char* culture;
        const char* text;
        double expected;
    };
    // The same text can mean different numbers: "1,5" is one and a half in German, where the comma
    // is the decimal separator. Group separators are skipped wherever they stand among these
    // digits, without a demand for groups of three, which is how "1.5" becomes 15.
    const Case cases[] = {
        {"de-DE", "1.234,5", 1234.5},
        {"de-DE", "1,5", 1.5},
        // The dot groups in German, so this is fifteen, as the platform reads it too.
        {"de-DE", "1.5", 15.0},
        {"fr-FR", "1\u00A0234,5", 1234.5},
        {"fr-FR", "1\u00A0234\u00A0567,5", 1234567.5},
        // A typed space stands for the no-break space that French groups with.
        {"fr-FR", "1 234,5", 1234.5},
        {"en-US", "1,234.5", 1234.5},
        {"ko-KR", "-2.5", -2.5},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = Format::TryParseDouble(c.text, Named(c.culture));
        ASSERT_TRUE(value.has_value()) << c.text << " in " << c.culture;
        EXPECT_EQ(*value, c.expected) << c.text << " in " << c.culture;
    }
}

// Each culture's own infinity symbols, and the forms other data writes: "Infinity" and "\u221E" read everywhere.
TEST(NumberParserTest, InfinityInEveryCultureSpelling) {
    struct Case {
        const char* culture;
        const char* text;
        double expected;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"", "Infinity", infinity},         {"", "-Infinity", -infinity},    {"", "\u221E", infinity},
        {"", "-\u221E", -infinity},         {"", "+\u221E", infinity},       {"en-US", "Infinity", infinity},
        {"en-US", "\u221E", infinity},      {"en-US", "-\u221E", -infinity}, {"de-DE", "+unendlich", infinity},
        {"de-DE", "-unendlich", -infinity}, {"de-DE", "\u221E", infinity},   {"de-DE", "-Infinity", -infinity},
        {"fr-FR", "+Infini", infinity},     {"fr-FR", "-Infini", -infinity}, {"fr-FR", "\u221E", infinity},
        {"fr-FR", "Infinity", infinity},    {"ko-KR", "Infinity", infinity}, {"ko-KR", "-\u221E", -infinity},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = Format::TryParseDouble(c.text, Named(c.culture));
        ASSERT_TRUE(value.has_value()) << c.text << " in \"" << c.culture << "\"";
        EXPECT_EQ(*value, c.expected) << c.text << " in \"" << c.culture << "\"";
    }
    // A known symbol has to end the text; a prefix match with something left over is a failure.
    EXPECT_FALSE(Format::TryParseDouble("unendlichx", Named("de-DE")).has_value());
}

// Texts the earlier formatter wrote (shortest round-trip digits, U+202F in French groups, "\u221E" for infinity,
// "-0") still read as the values they were written from.
TEST(NumberParserTest, TextsWrittenByThePreviousRulesReadTheSame) {
    struct Case {
        const char* culture;
        const char* text;
        double expected;
    };
    // "30474.038168245552" has one digit more than the literal beside it, yet both name the same
    // double. The "-0" row cannot show which zero came back, since both compare equal;
    // ZeroHasNoSign covers that.
    const Case cases[] = {
        {"", "0.30000000000000004", 0.30000000000000004},
        {"", "1.7976931348623157E+308", DBL_MAX},
        {"", "5E-324", 5e-324},
        {"", "30474.038168245552", 30474.03816824555},
        {"", "10000000000000000", 1e16},
        {"", "-0", 0.0},
        {"fr-FR", "1\u202F234\u202F567,5", 1234567.5},
        {"en-US", "\u221E", std::numeric_limits<double>::infinity()},
        {"ko-KR", "-\u221E", -std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = Format::TryParseDouble(c.text, Named(c.culture));
        ASSERT_TRUE(value.has_value()) << c.text << " in \"" << c.culture << "\"";
        EXPECT_EQ(*value, c.expected) << c.text << " in \"" << c.culture << "\"";
    }
}

TEST(NumberParserTest, MalformedDoublesFail) {
    struct Case {
        const char* culture;
        const char* text;
    };
    // Among the reasons for failure: an exponent without digits, a space after the sign, a sign
    // after the digits, and a group separator before the first digit. "1 2" fails here although
    // French accepts a space for grouping, and "1,2,3" fails in German because its comma is the
    // decimal separator, which may occur once.
    const Case cases[] = {
        {"", ""},      {"", "   "},  {"", "."},    {"", "e5"},         {"", "1e"},        {"", "1e+"},
        {"", "1.2.3"}, {"", "--1"},  {"", "- 1"},  {"", "1-"},         {"", "abc"},       {"", ",5"},
        {"", "1 2"},   {"", "0x10"}, {"", "1.5f"}, {"de-DE", "1,2,3"}, {"", "Infinityx"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Format::TryParseDouble(c.text, Named(c.culture)).has_value())
            << "\"" << c.text << "\" in \"" << c.culture << "\"";
    }
}

TEST(NumberParserTest, FloatsRoundOnceFromTheDecimalText) {
    // The last accepted text below is 1 + 2^-24 plus 1e-26. Doubles near 1 lie about 2.2e-16
    // apart, so a double cannot hold that excess, and the float has to be rounded from the digits
    // themselves to reach 1 + 2^-23.
    EXPECT_EQ(*Format::TryParseFloat("0.1", CultureInfo::Invariant()), 0.1f);
    EXPECT_EQ(*Format::TryParseFloat("3.4028235E+38", CultureInfo::Invariant()), FLT_MAX);
    EXPECT_EQ(*Format::TryParseFloat("1e39", CultureInfo::Invariant()), std::numeric_limits<float>::infinity());
    EXPECT_EQ(*Format::TryParseFloat("1,5", Named("de-DE")), 1.5f);
    // Just above the midpoint between 1 and the next float. Going through a double would land exactly on the
    // midpoint and then round to even, giving 1.
    EXPECT_EQ(*Format::TryParseFloat("1.00000005960464477539062501", CultureInfo::Invariant()), 1.00000012f);
    EXPECT_FALSE(Format::TryParseFloat("1.2.3", CultureInfo::Invariant()).has_value());
}

TEST(NumberParserTest, IntegersTakeSignAndDigitsOnly) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    // An empty expected value means that the parse has to fail. Group separators, decimal points
    // and exponents are refused even where the value would be whole, as in "1.0". The lowest int
    // is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    const Case cases[] = {
        {"42", 42},
        {" -7 ", -7},
        {"+3", 3},
        {"007", 7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"1,000", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"- 1", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const Case& c : cases) {
        // Comparing the optionals themselves covers both outcomes: two empty ones are equal, and
        // an empty one never equals a filled one.
        EXPECT_EQ(Format::TryParseInt(c.text, CultureInfo::Invariant()), c.expected) << "\"" << c.text << "\"";
    }
}

TEST(NumberParserTest, Int64CoversItsWholeRange) {
    // The negative range reaches one further than the positive, so 9223372036854775808 is valid
    // with a minus and too large without one.
    EXPECT_EQ(Format::TryParseInt64("9223372036854775807", CultureInfo::Invariant()),
              std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Format::TryParseInt64("-9223372036854775808", CultureInfo::Invariant()),
              std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(Format::TryParseInt64("9223372036854775808", CultureInfo::Invariant()).has_value());
    EXPECT_FALSE(Format::TryParseInt64("-9223372036854775809", CultureInfo::Invariant()).has_value());
    // This is 2^64, which would wrap round to 0 in an unsigned 64-bit accumulator, so overflow has
    // to be noticed while the digits are read, not from the final value.
    EXPECT_FALSE(Format::TryParseInt64("18446744073709551616", CultureInfo::Invariant()).has_value());
}

TEST(NumberParserTest, SignsComeFromTheCulture) {
    CultureInfo culture = CultureInfo::Invariant();
    // Changes the local copy alone. U+2212 takes three bytes in UTF-8, so the sign has to be
    // matched as a string, not as one char.
    culture.negativeSign = "\u2212";
    EXPECT_EQ(Format::TryParseDouble("\u22122.5", culture), -2.5);
    EXPECT_EQ(Format::TryParseInt("\u22124", culture), -4);
    // The exponent's sign comes from the culture as well as the leading one.
    EXPECT_EQ(Format::TryParseDouble("1e\u22122", culture), 0.01);
    // For integers the ASCII hyphen is no fallback: once the culture names another negative sign,
    // "-4" fails.
    EXPECT_FALSE(Format::TryParseInt("-4", culture).has_value());
}

} // namespace engine
