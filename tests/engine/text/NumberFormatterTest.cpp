#include "engine/text/NumberFormatter.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace engine {
namespace {

const CultureInfo& Culture(std::string_view name) {
    static const CultureInfo enUS = *CultureInfo::Get("en-US");
    static const CultureInfo deDE = *CultureInfo::Get("de-DE");
    static const CultureInfo frFR = *CultureInfo::Get("fr-FR");
    static const CultureInfo koKR = *CultureInfo::Get("ko-KR");
    if (name == "en-US") {
        return enUS;
    }
    if (name == "de-DE") {
        return deDE;
    }
    if (name == "fr-FR") {
        return frFR;
    }
    if (name == "ko-KR") {
        return koKR;
    }
    return CultureInfo::Invariant();
}

struct DoubleCase {
    double value;
    const char* format;
    const char* culture;
    const char* expected;
};

void CheckDoubles(std::initializer_list<DoubleCase> cases) {
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(Format::ToString(c.value, c.format, Culture(c.culture)), c.expected)
            << c.value << " with \"" << c.format << "\" in \"" << c.culture << "\"";
    }
}

} // namespace

// The formats the game writes: coins, percentages, fiat amounts.
TEST(NumberFormatterTest, CustomFormatsOfTheGame) {
    CheckDoubles({
        {1234567.891, "#,0", "", "1,234,568"},
        {1234567.0, "#,##0", "de-DE", "1.234.567"},
        {1234567.0, "#,##0", "fr-FR", "1\u00A0234\u00A0567"},
        {0.0, "#,0", "", "0"},
        {999.5, "#,0", "", "1,000"},
        {-1234.4, "#,0", "", "-1,234"},
        {0.1234, "#,##0.##%", "", "12.34%"},
        {0.5, "#,##0.##%", "", "50%"},
        {12.3456, "#,##0.##%", "", "1,234.56%"},
        {-0.1234, "#,##0.##%", "", "-12.34%"},
        {0.1234, "#,##0.##%", "de-DE", "12,34%"},
        {3.14159, "0.##", "", "3.14"},
        {2.0, "0.##", "", "2"},
        {2.0, "0.0", "", "2.0"},
        {2.25, "0.0", "fr-FR", "2,3"},
        {1234.5, "#,0.##", "", "1,234.5"},
        {1234.5, "#,0.##", "de-DE", "1.234,5"},
        {1e20, "#,0", "", "100,000,000,000,000,000,000"},
    });
}

// The signed percentage: positive gets "+", negative its own section, and zero (also after rounding) the third.
TEST(NumberFormatterTest, SectionsPickPositiveNegativeAndZero) {
    const char* withSign = "+#,##0.##%;-#,##0.##%;0";
    CheckDoubles({
        {0.05, withSign, "", "+5%"},
        {-0.05, withSign, "", "-5%"},
        {0.0, withSign, "", "0"},
        {0.00001, withSign, "", "0"},
        {-0.00001, withSign, "", "0"},
        {-1.0, "0;(0)", "", "(1)"},
        {0.0, "0;(0)", "", "0"},
        {-1.0, "0;", "", "-1"},
        // Rounded to zero, a negative value has no zero section to go to and writes the first one, unsigned.
        {-0.4, "0;(0)", "", "0"},
    });
}

// Every format, standard or custom, starts from the double rounded to 15 significant digits and rounds that text
// half away from zero. Values stored just below a tie (0.015 is 0.01499999999999999944...) therefore round up, as
// the game's runtime shows them; rounding the exact binary value would show them one step lower.
TEST(NumberFormatterTest, FifteenDigitsThenHalfAwayFromZero) {
    CheckDoubles({
        {0.015, "N2", "", "0.02"},
        {0.045, "N2", "", "0.05"},
        {-0.015, "N2", "", "-0.02"},
        {0.015, "0.00", "", "0.02"},
        // "F2" around the tie at the third decimal.
        {1.004, "F2", "", "1.00"},
        {1.00499, "F2", "", "1.00"},
        {1.00499999999999, "F2", "", "1.00"},
        // Sixteen digits: the 15-digit step rounds the 9s up to the tie first.
        {1.004999999999999, "F2", "", "1.01"},
        {1.005, "F2", "", "1.01"},
        {1.0050000000000001, "F2", "", "1.01"},
        {-1.005, "F2", "", "-1.01"},
        {1.015, "F2", "", "1.02"},
        {2.675, "F2", "", "2.68"},
        {0.285, "F2", "", "0.29"},
        {0.285, "0.00", "", "0.29"},
        // 0.125 and 2.5 are exact in binary: true ties, away from zero (not to even).
        {0.125, "F2", "", "0.13"},
        {-0.125, "F2", "", "-0.13"},
        {0.125, "0.00", "", "0.13"},
        {0.375, "F2", "", "0.38"},
        {2.5, "F0", "", "3"},
        {0.5, "F0", "", "1"},
        {2.5, "0", "", "3"},
        {9.995, "F2", "", "10.00"},
        // "E6" around the tie at the seventh digit.
        {70901.305, "E6", "", "7.090131E+004"},
        {1234567.49, "E6", "", "1.234567E+006"},
        {1234567.5, "E6", "", "1.234568E+006"},
        {1234568.5, "E6", "", "1.234569E+006"},
        {-1234567.5, "E6", "", "-1.234568E+006"},
        {1.0000005, "E6", "", "1.000001E+000"},
        {1.00000049, "E6", "", "1.000000E+000"},
        {9999999.5, "E6", "", "1.000000E+007"},
        {999.9999999, "E6", "", "1.000000E+003"},
        {1.125, "E1", "", "1.1E+000"},
        {1.25, "E1", "", "1.3E+000"},
        // "P" scales the 15 digits.
        {0.125, "P1", "", "12.5 %"},
        {0.00125, "P1", "", "0.1 %"},
        {0.12345, "P2", "", "12.35 %"},
        {0.0015, "P1", "", "0.2 %"},
        // Past the 15th digit everything is zero.
        {1.2345678901234568e17, "N0", "", "123,456,789,012,346,000"},
        {123456789012345678.0, "F0", "", "123456789012346000"},
        {1e23, "#,0", "", "100,000,000,000,000,000,000,000"},
        {0.1, "F20", "", "0.10000000000000000000"},
        {1.0 / 3.0, "0.00000000000000000000", "", "0.33333333333333300000"},
        // A double that is an exact tie at the 16th digit rounds away from zero too, not to even.
        {2207730383530985.0, "#,0", "", "2,207,730,383,530,990"},
        {-1651996804656705.0, "#,0", "", "-1,651,996,804,656,710"},
        {100000000000000.5, "F1", "", "100000000000001.0"},
        {-100000000000000.5, "F1", "", "-100000000000001.0"},
        {100000000000000.4, "F1", "", "100000000000000.0"},
    });
}

// "E" with more than 14 decimals starts from 17 digits, as its short digits would run out.
TEST(NumberFormatterTest, LongScientificFormsStartFromSeventeenDigits) {
    CheckDoubles({
        {1.0 / 3.0, "E13", "", "3.3333333333333E-001"},
        {1.0 / 3.0, "E14", "", "3.33333333333333E-001"},
        {1.0 / 3.0, "E15", "", "3.333333333333333E-001"},
        {1.0 / 3.0, "E16", "", "3.3333333333333331E-001"},
        {1.0 / 3.0, "E18", "", "3.333333333333333100E-001"},
        {0.1, "E16", "", "1.0000000000000001E-001"},
    });
}

// A negative value whose text shows only zeros gets no minus sign, in every format; -0.0 is plain zero.
TEST(NumberFormatterTest, AllZeroTextHasNoMinusSign) {
    for (const double value : {-0.4, -0.01, -0.0}) {
        for (const char* format : {"#,0", "N0", "F0", "0"}) {
            EXPECT_EQ(Format::ToString(value, format), "0") << value << " with \"" << format << "\"";
        }
    }
    CheckDoubles({
        {-0.001, "F2", "", "0.00"},
        {-0.004, "N2", "de-DE", "0,00"},
        {-0.00001, "P0", "", "0 %"},
        {-0.04, "0.0", "", "0.0"},
        {-0.0, "", "", "0"},
        {-0.0, "R", "", "0"},
        {-0.0, "E2", "", "0.00E+000"},
        {-0.0, "G", "", "0"},
        // Not all zeros: the sign stays.
        {-0.5, "#,0", "", "-1"},
        {-0.005, "F2", "", "-0.01"},
        {-0.01, "F2", "", "-0.01"},
        {-1e-20, "E2", "", "-1.00E-020"},
    });
    EXPECT_EQ(Format::ToString(-0.0f), "0");
    EXPECT_EQ(Format::ToString(-0.4f, "F0"), "0");
}

TEST(NumberFormatterTest, CustomFormatSpecifiers) {
    CheckDoubles({
        {12.0, "00000", "", "00012"},
        {0.5, "#", "", "1"},
        {0.4, "#", "", ""},
        {-0.5, "0", "", "-1"},
        {1234567.0, "#,,", "", "1"},
        {1234567890.0, "#,##0,,", "", "1,235"},
        {1234.5, "0.0e+00", "", "1.2e+03"},
        {0.00012345, "0.00E0", "", "1.23E-4"},
        {5.0, "'#'0", "", "#5"},
        {5.0, "\\#0", "", "#5"},
        {5.0, "0 \"pts\"", "", "5 pts"},
        {0.0123, "0.0\u2030", "", "12.3\u2030"},
        {0.5, "0.0 %", "fr-FR", "50,0 %"},
        {1234.0, ".00", "", "1234.00"},
    });
}

TEST(NumberFormatterTest, StandardFormats) {
    CheckDoubles({
        {1234.0, "E6", "", "1.234000E+003"},
        {1234.0, "E6", "de-DE", "1,234000E+003"},
        {-0.00012345, "E6", "", "-1.234500E-004"},
        {0.0, "E6", "", "0.000000E+000"},
        {1.5e300, "E6", "", "1.500000E+300"},
        {1234.0, "e3", "", "1.234e+003"},
        {1234.5678, "F2", "", "1234.57"},
        {1234.5678, "F2", "de-DE", "1234,57"},
        {1234.5, "F", "", "1234.50"},
        {1234567.4, "N0", "", "1,234,567"},
        {-1234.5678, "N2", "de-DE", "-1.234,57"},
        {0.5, "P", "", "50.00 %"},
        {0.5, "P1", "fr-FR", "50,0 %"},
        {-0.25, "P0", "", "-25 %"},
        {12.5, "P0", "", "1,250 %"},
        {123.456, "G4", "", "123.5"},
        {1234567.0, "G3", "", "1.23E+06"},
        {0.0001234, "g2", "", "0.00012"},
        {0.00001234, "g2", "", "1.2e-05"},
    });
}

// "G" and no format: 15 significant digits, positional while the decimal exponent is below 15 and not below -4.
// "R": those 15 digits when they read back to the same double, else 17.
TEST(NumberFormatterTest, GeneralAndRoundTripText) {
    CheckDoubles({
        {0.1, "", "", "0.1"},
        {0.30000000000000004, "", "", "0.3"},
        {1.0 / 3.0, "", "", "0.333333333333333"},
        {848656.3762123175, "", "", "848656.376212317"},
        {-60.0, "", "", "-60"},
        // Around exponent 15, where the text turns scientific.
        {1e14, "", "", "100000000000000"},
        {123456789012345.6, "", "", "123456789012346"},
        {999999999999999.0, "", "", "999999999999999"},
        {999999999999999.4, "", "", "999999999999999"},
        {999999999999999.6, "", "", "1E+15"},
        {1e15, "", "", "1E+15"},
        {1234567890123456.0, "", "", "1.23456789012346E+15"},
        {1e16, "", "", "1E+16"},
        {1.8225e16, "", "", "1.8225E+16"},
        {1e16, "G", "", "1E+16"},
        {1e15, "G15", "", "1E+15"},
        // Small values.
        {0.0001, "", "", "0.0001"},
        {0.00001, "", "", "1E-05"},
        {0.000015, "", "", "1.5E-05"},
        {DBL_MAX, "", "", "1.79769313486232E+308"},
        {5e-324, "", "", "4.94065645841247E-324"},
        {1.5, "G", "de-DE", "1,5"},
        // More than 15 digits asked for: the 17-digit form.
        {0.1, "G16", "", "0.1"},
        {0.1, "G17", "", "0.10000000000000001"},
        {1e16, "G17", "", "10000000000000000"},
        // "R"
        {0.1, "R", "", "0.1"},
        {0.30000000000000004, "R", "", "0.30000000000000004"},
        {30474.03816824555, "R", "", "30474.038168245552"},
        {5e-324, "R", "", "4.94065645841247E-324"},
        {DBL_MAX, "R", "", "1.7976931348623157E+308"},
        {1e15, "R", "", "1E+15"},
        {1.8225e16, "R", "", "1.8225E+16"},
        {9007199254740992.0, "R", "", "9007199254740992"},
        {1.2345678901234568e17, "R", "", "1.2345678901234568E+17"},
        {-2.5, "r", "de-DE", "-2,5"},
        {std::numeric_limits<double>::quiet_NaN(), "", "", "NaN"},
        {std::numeric_limits<double>::infinity(), "", "", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "F2", "", "-Infinity"},
    });
}

// A float starts from 7 significant digits in every format, and "R" from 9 when 7 do not read back.
TEST(NumberFormatterTest, FloatsStartFromSevenDigits) {
    struct Case {
        float value;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {0.1f, "", "0.1"},
        {1.0f / 3.0f, "", "0.3333333"},
        {9999999.0f, "", "9999999"},
        {16777216.0f, "", "1.677722E+07"},
        {1e7f, "", "1E+07"},
        {FLT_MAX, "", "3.402823E+38"},
        {0.1f, "R", "0.1"},
        {1.0f / 3.0f, "R", "0.333333343"},
        {FLT_MAX, "R", "3.40282347E+38"},
        {1.0f / 3.0f, "G9", "0.333333343"},
        {1.0f / 3.0f, "E6", "3.333333E-001"},
        {1.0f / 3.0f, "E7", "3.3333334E-001"},
        {0.15f * 100, "G7", "15"},
        // 0.285f is 0.28499999642...: its seven digits read 0.2850000.
        {0.285f, "F2", "0.29"},
        {0.3f, "0.000000000", "0.300000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format::ToString(c.value, c.format), c.expected) << c.value << " with \"" << c.format << "\"";
    }
    // The same value as a double shows its binary noise within 15 digits.
    EXPECT_EQ(Format::ToString(static_cast<double>(0.3f), "0.000000000"), "0.300000012");
    EXPECT_EQ(Format::ToString(1.5f, "F1", Culture("de-DE")), "1,5");
}

TEST(NumberFormatterTest, IntegersFormatExactly) {
    EXPECT_EQ(Format::ToString(1234567, "#,0"), "1,234,567");
    // Past 2^53 a double would have lost the last digit.
    EXPECT_EQ(Format::ToString(int64_t{9007199254740993}, "#,0"), "9,007,199,254,740,993");
    EXPECT_EQ(Format::ToString(7, "D3"), "007");
    EXPECT_EQ(Format::ToString(-7, "D3"), "-007");
    EXPECT_EQ(Format::ToString(1234, "D2"), "1234");
    EXPECT_EQ(Format::ToString(0, "D"), "0");
    EXPECT_EQ(Format::ToString(255, "X4"), "00FF");
    EXPECT_EQ(Format::ToString(255, "x"), "ff");
    EXPECT_EQ(Format::ToString(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(Format::ToString(int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(Format::ToString(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(Format::ToString(std::numeric_limits<int64_t>::min(), "N0"), "-9,223,372,036,854,775,808");
    EXPECT_EQ(Format::ToString(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(Format::ToString(1234, "N2"), "1,234.00");
    EXPECT_EQ(Format::ToString(1234, "N2", Culture("de-DE")), "1.234,00");
    EXPECT_EQ(Format::ToString(1234, "F1"), "1234.0");
    EXPECT_EQ(Format::ToString(5, "P0"), "500 %");
    // Integer digits round half away from zero, even in standard formats.
    EXPECT_EQ(Format::ToString(125, "E1"), "1.3E+002");
    EXPECT_EQ(Format::ToString(1234567, "G3"), "1.23E+06");
    EXPECT_EQ(Format::ToString(-25, "0;minus 0"), "minus 25");
    EXPECT_EQ(Format::ToString(0, "0;(0);'zero'"), "zero");
}

// Group sizes come from the culture: the last size repeats and a trailing 0 stops grouping.
TEST(NumberFormatterTest, GroupSizesFollowTheCulture) {
    struct Case {
        std::vector<int> sizes;
        const char* expected;
    };
    const Case cases[] = {
        {{3}, "123,456,789"},
        {{3, 2}, "12,34,56,789"},
        {{3, 0}, "123456,789"},
        {{}, "123456789"},
    };
    for (const Case& c : cases) {
        CultureInfo culture = CultureInfo::Invariant();
        culture.numberGroupSizes = c.sizes;
        EXPECT_EQ(Format::ToString(123456789.0, "N0", culture), c.expected) << "standard, " << c.sizes.size();
        EXPECT_EQ(Format::ToString(123456789, "#,0", culture), c.expected) << "custom, " << c.sizes.size();
    }
}

TEST(NumberFormatterTest, NegativePatternsFollowTheCulture) {
    CultureInfo culture = CultureInfo::Invariant();
    culture.numberNegativePattern = 0;
    culture.percentNegativePattern = 2;
    culture.negativeSign = "~";
    EXPECT_EQ(Format::ToString(-5.0, "N0", culture), "(5)");
    EXPECT_EQ(Format::ToString(-0.05, "P0", culture), "~%5");
    EXPECT_EQ(Format::ToString(-5.0, "F0", culture), "~5");
    EXPECT_EQ(Format::ToString(-5.0, "0", culture), "~5");
    EXPECT_EQ(Format::ToString(-1234.0, "E2", culture), "~1.23E+003");
}

TEST(NumberFormatterTest, BadStandardFormatsWarnAndUseTheDefault) {
    LogCapture capture;
    EXPECT_EQ(Format::ToString(1.5, "D3"), "1.5");
    EXPECT_EQ(Format::ToString(1.5, "X"), "1.5");
    EXPECT_EQ(Format::ToString(42, "Q"), "42");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"D3\""));
}

// Per culture: separators, group sizes, percent patterns and the infinity symbols of the game's runtime.
TEST(NumberFormatterTest, CultureSeparatorsAndPatterns) {
    const double infinity = std::numeric_limits<double>::infinity();
    CheckDoubles({
        {1234567.5, "N2", "", "1,234,567.50"},
        {1000.0, "#,0", "", "1,000"},
        {0.05, "P0", "", "5 %"},
        {-0.05, "P0", "", "-5 %"},
        {infinity, "", "", "Infinity"},
        {-infinity, "", "", "-Infinity"},

        {1234567.5, "N2", "en-US", "1,234,567.50"},
        {1000.0, "#,0", "en-US", "1,000"},
        {0.05, "P0", "en-US", "5 %"},
        {-0.05, "P0", "en-US", "-5 %"},
        {0.5, "P", "en-US", "50.00 %"},
        {infinity, "", "en-US", "Infinity"},
        {-infinity, "N0", "en-US", "-Infinity"},

        {1234567.5, "N2", "de-DE", "1.234.567,50"},
        {1000.0, "#,0", "de-DE", "1.000"},
        {0.05, "P0", "de-DE", "5 %"},
        {-0.1234, "P1", "de-DE", "-12,3 %"},
        {1.5, "", "de-DE", "1,5"},
        {infinity, "", "de-DE", "+unendlich"},
        {-infinity, "", "de-DE", "-unendlich"},

        {1234567.5, "N2", "fr-FR", "1\u00A0234\u00A0567,50"},
        {1000.0, "#,0", "fr-FR", "1\u00A0000"},
        {12345.0, "P0", "fr-FR", "1\u00A0234\u00A0500 %"},
        {-0.05, "P0", "fr-FR", "-5 %"},
        {0.05, "#0%", "fr-FR", "5%"},
        {infinity, "", "fr-FR", "+Infini"},
        {-infinity, "", "fr-FR", "-Infini"},

        {1234567.5, "N2", "ko-KR", "1,234,567.50"},
        {0.05, "P0", "ko-KR", "5 %"},
        {-0.05, "P0", "ko-KR", "-5 %"},
        {infinity, "", "ko-KR", "Infinity"},
        {-infinity, "", "ko-KR", "-Infinity"},
    });
}

// Each culture's text of every finite double reads back to itself through "R" and the parser.
TEST(NumberFormatterTest, RoundTripTextReadsBackInEveryCulture) {
    const double values[] = {0.1,  0.30000000000000004, 1.0 / 3.0,         123456.789, -2.5e-7,     1e300, 5e-324,
                             1e16, 12345678.9,          30474.03816824555, DBL_MAX,    -1234567.125};
    for (const char* name : {"", "en-US", "de-DE", "fr-FR", "ko-KR"}) {
        for (const double value : values) {
            const std::string text = Format::ToString(value, "R", Culture(name));
            const std::optional<double> back = Format::TryParseDouble(text, Culture(name));
            ASSERT_TRUE(back.has_value()) << text << " in \"" << name << "\"";
            EXPECT_EQ(*back, value) << text << " in \"" << name << "\"";
        }
    }
}

} // namespace engine
