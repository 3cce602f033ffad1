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
        {1234567.0, "#,##0", "fr-FR", "1\u202F234\u202F567"},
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
    });
}

// Custom formats round a 15-digit decimal string half away from zero; standard ones round the exact binary value
// to even. The difference shows on ties and near-ties.
// Every format rounds half away from zero; custom formats do it on 15 significant digits, standard formats on
// the exact binary value.
TEST(NumberFormatterTest, TiesRoundAwayFromZero) {
    CheckDoubles({
        // 0.125 and 2.5 are exact in binary: true ties.
        {0.125, "0.00", "", "0.13"},
        {-0.125, "0.00", "", "-0.13"},
        {0.5, "0", "", "1"},
        {2.5, "0", "", "3"},
        {0.125, "F2", "", "0.13"},
        {-0.125, "F2", "", "-0.13"},
        {0.375, "F2", "", "0.38"},
        {2.5, "F0", "", "3"},
        {3.5, "F0", "", "4"},
        {0.5, "F0", "", "1"},
        {0.125, "N2", "", "0.13"},
        {1.125, "E1", "", "1.1E+000"},
        {1.25, "E1", "", "1.3E+000"},
        {0.125, "P1", "", "12.5 %"},
        {0.00125, "P1", "", "0.1 %"},
        // 0.285 is 0.28499999999999998 in binary: its 15 digits read 0.285, its exact value is below the tie.
        {0.285, "0.00", "", "0.29"},
        {0.285, "F2", "", "0.28"},
        {1.005, "0.00", "", "1.01"},
        {1.005, "F2", "", "1.00"},
        // Rounding carries through nines and across the decimal point.
        {9.995, "0.00", "", "10.00"},
        {999.9999999, "E6", "", "1.000000E+003"},
    });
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
        {-0.001, "F2", "", "-0.00"},
        {1234567.4, "N0", "", "1,234,567"},
        {-1234.5678, "N2", "de-DE", "-1.234,57"},
        {1234567.5, "N2", "fr-FR", "1\u202F234\u202F567,50"},
        {0.5, "P", "", "50.00 %"},
        {0.5, "P", "en-US", "50.00%"},
        {0.12345, "P2", "", "12.35 %"},
        {0.5, "P1", "fr-FR", "50,0 %"},
        {-0.25, "P0", "en-US", "-25%"},
        {-0.25, "P0", "", "-25 %"},
        {12.5, "P0", "", "1,250 %"},
        {123.456, "G4", "", "123.5"},
        {1234567.0, "G3", "", "1.23E+06"},
        {0.0001234, "g2", "", "0.00012"},
        {0.00001234, "g2", "", "1.2e-05"},
    });
}

// No format: the shortest text that reads back as the same double, positional up to 17 integer digits.
TEST(NumberFormatterTest, DefaultDoubleTextIsShortestRoundTrip) {
    CheckDoubles({
        {0.1, "", "", "0.1"},
        {0.1 + 0.2, "", "", "0.30000000000000004"},
        {1.0 / 3.0, "", "", "0.3333333333333333"},
        {-60.0, "", "", "-60"},
        {1e15, "", "", "1000000000000000"},
        {1e16, "", "", "10000000000000000"},
        {1e17, "", "", "1E+17"},
        {123456789012345680.0, "", "", "1.2345678901234568E+17"},
        {0.0001, "", "", "0.0001"},
        {0.000015, "", "", "1.5E-05"},
        {DBL_MAX, "", "", "1.7976931348623157E+308"},
        {5e-324, "", "", "5E-324"},
        {-0.0, "", "", "-0"},
        {0.1, "R", "", "0.1"},
        {1.5, "G", "de-DE", "1,5"},
        {std::numeric_limits<double>::quiet_NaN(), "", "", "NaN"},
        {std::numeric_limits<double>::infinity(), "", "", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "F2", "", "-Infinity"},
        {std::numeric_limits<double>::infinity(), "", "en-US", "\u221E"},
    });
}

TEST(NumberFormatterTest, FloatsUseFloatPrecision) {
    EXPECT_EQ(Format::ToString(0.1f), "0.1");
    EXPECT_EQ(Format::ToString(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(Format::ToString(16777216.0f), "16777216");
    EXPECT_EQ(Format::ToString(1e8f), "100000000");
    EXPECT_EQ(Format::ToString(1e9f), "1E+09");
    EXPECT_EQ(Format::ToString(FLT_MAX), "3.4028235E+38");
    // Custom formats see 7 digits of a float where the same value as a double shows its binary noise.
    EXPECT_EQ(Format::ToString(0.3f, "0.000000000"), "0.300000000");
    EXPECT_EQ(Format::ToString(static_cast<double>(0.3f), "0.000000000"), "0.300000012");
    EXPECT_EQ(Format::ToString(0.285f, "F2"), "0.28");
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

TEST(NumberFormatterTest, DefaultTextReadsBackInEveryCulture) {
    const double values[] = {0.1, 1.0 / 3.0, 123456.789, -2.5e-7, 1e300, 4.9406564584124654e-324, 1e16, 12345678.9};
    for (const char* name : {"", "en-US", "de-DE", "fr-FR", "ko-KR"}) {
        for (const double value : values) {
            const std::string text = Format::ToString(value, "", Culture(name));
            const std::optional<double> back = Format::TryParseDouble(text, Culture(name));
            ASSERT_TRUE(back.has_value()) << text << " in \"" << name << "\"";
            EXPECT_EQ(*back, value) << text << " in \"" << name << "\"";
        }
    }
}

} // namespace engine
