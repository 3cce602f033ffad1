/*
 * Checks the conversion between coin amounts held as doubles and short texts such as "1.23a",
 * where the letters count powers of 1000. The tests cover writing, reading and the round trip,
 * including what rounding loses on the way. They also fix the behaviour at the edges: overflow
 * saturates at the largest finite double, unreadable text gives zero with a warning, and NaN
 * counts as zero. Most cases pass the invariant culture; the later ones switch to German to
 * separate displayed text, which follows the culture, from table prices, which don't.
 */
#include "foundation/util/DataUtil.h"

#include "engine/core/Log.h"
#include "engine/text/CultureInfo.h"
#include "foundation/data/StageProductData.h"
#include "support/RuntimeFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace Utils {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double Max = std::numeric_limits<double>::max();

class DataUtilTest : public testing_support::RuntimeFixture {
protected:
    // Passed explicitly so that the expected texts, written with a point, don't depend on the
    // current culture.
    static const engine::CultureInfo& Invariant() { return engine::CultureInfo::Invariant(); }
};

TEST_F(DataUtilTest, UnitsRunFromNoneToCx) {
    const auto& units = DataUtil::CurrencyUnits();
    struct Case {
        std::size_t index;
        const char* unit;
    };
    // After "z" the letters go on like spreadsheet columns, with a = 1 and no zero digit: "aa" is
    // 26 + 1 = 27 and "cx" is 3 * 26 + 24 = 102. Unit n stands for 1000 to the power n, so "cx" is
    // 1e306, close to the top of the double range.
    for (const Case& c : std::vector<Case>{{0, ""},
                                           {1, "a"},
                                           {26, "z"},
                                           {27, "aa"},
                                           {52, "az"},
                                           {53, "ba"},
                                           {78, "bz"},
                                           {79, "ca"},
                                           {100, "cv"},
                                           {102, "cx"}}) {
        EXPECT_EQ(units[c.index], c.unit) << "unit " << c.index;
    }
}

TEST_F(DataUtilTest, ToCoinStringWritesLetterUnits) {
    struct Case {
        double number;
        const char* text;
    };
    // The amount is first rounded to seven significant digits, which settles the unit, and then to
    // two decimals within it. 999999.95 becomes 1000000 and so "1b", while 999999 keeps its
    // seven-digit value and ends as "1000a". Below 1000 the decimals are cut off, not rounded, and
    // a ".00" is dropped.
    const std::vector<Case> cases{
        {1, "1"},
        {999, "999"},
        {999.99, "999"},
        {999.9999999, "1a"}, // seven significant digits round it up to 1000
        {1000, "1a"},
        {1200, "1.20a"},
        {1234, "1.23a"},
        {1125, "1.13a"}, // a half rounds away from zero
        {1005, "1.01a"},
        {-1125, "-1.13a"},
        {12000, "12a"},
        {123456, "123.46a"},
        {999999, "1000a"}, // 999.999a rounds to two decimals within its own unit
        // Just below a tie in binary, on the tie in 15 digits: the seven-digit step rounds them up.
        {999999.95, "1b"},
        {-999999.95, "-1b"},
        {680614.95, "680.62a"},
        {1234.5, "1.23a"},
        {1235, "1.24a"},
        {1234.999, "1.23a"},
        {1e6, "1b"},
        {1234567, "1.23b"},
        {1.234e6, "1.23b"},
        {1e78, "1z"},
        {1e81, "1aa"},
        {1e305, "100cw"},
        {1e306, "1cx"},
        {1.5e300, "1.50cv"},
        {0.5, "0"},
        {-0.5, "0"},
        {0, "0"},
        {-999, "-999"},
        {-1234, "-1.23a"},
        {std::nan(""), "0"},
        // Overflowed amounts are written as the largest finite amount, never as "Infinity".
        {Infinity, "179.77cx"},
        {-Infinity, "-179.77cx"},
        {Max, "179.77cx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataUtil::ToCoinString(c.number, Invariant()), c.text) << "number " << c.number;
    }
}

TEST_F(DataUtilTest, ToCoinValueReadsLetterUnits) {
    struct Case {
        const char* text;
        double value;
    };
    // Only the letters at the end form a unit, so the e in "1.5e3" is still an exponent. "1zz"
    // would be 1000 to the power 702, far outside a double, and saturates. "179.77cx" does so too,
    // because its rounded digits lie just above the largest double.
    const std::vector<Case> cases{
        {"1.23a", 1230},
        {"12a", 12000},
        {"1aa", 1e81},
        {"2.5", 2.5},
        {"1.5e3", 1500},
        {"5cx", 5e306},
        {"999", 999},
        {"-1.23a", -1230},
        {"0", 0},
        {"1.50cv", 1.5e300},
        {"123.46a", 123460},
        {"1z", 1e78},
        // Beyond the double range, and the text older builds wrote for an overflow, saturate.
        {"179.77cx", Max},
        {"999cx", Max},
        {"1zz", Max},
        {"Infinity", Max},
        {"-Infinity", -Max},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = DataUtil::TryToCoinValue(c.text, Invariant());
        // Stops the test on an empty optional, since the next line dereferences it.
        ASSERT_TRUE(value) << c.text;
        EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
    }
}

// Balances saved before coin text followed the 15-digit rule read as the amounts they were written for: 999999.95
// was saved as "1000a" and is "1b" now, both 1,000,000 coins.
TEST_F(DataUtilTest, CoinTextsWrittenByThePreviousRulesReadTheSame) {
    struct Case {
        const char* oldText;
        const char* newText;
        double value;
    };
    for (const Case& c : std::vector<Case>{{"1000a", "1b", 1e6},
                                           {"-1000a", "-1b", -1e6},
                                           {"680.61a", "680.61a", 680610},
                                           {"1000b", "1c", 1e9},
                                           {"179.77cx", "179.77cx", Max}}) {
        EXPECT_DOUBLE_EQ(DataUtil::ToCoinValue(c.oldText, Invariant()), c.value) << c.oldText;
        EXPECT_DOUBLE_EQ(DataUtil::ToCoinValue(c.newText, Invariant()), c.value) << c.newText;
    }
    // Reading an old text and writing it again moves it to the current form.
    EXPECT_EQ(DataUtil::ToCoinString(DataUtil::ToCoinValue("1000a", Invariant()), Invariant()), "1b");
}

TEST_F(DataUtilTest, TextsThatAreNoCoinAmountGiveZeroWithAWarning) {
    // A unit with no number, an upper-case unit and a number with two points are refused outright;
    // no leading part is salvaged. "NaN" is refused as well, although "Infinity" is accepted and
    // saturates.
    for (const char* text : {"", "a", "aa", "abc", "1.2.3a", "NaN", "coins", "1A"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DataUtil::TryToCoinValue(text, Invariant()));
        // Created after the TryToCoinValue call, so the warning it finds must come from
        // ToCoinValue.
        engine::LogCapture capture;
        EXPECT_EQ(DataUtil::ToCoinValue(text, Invariant()), 0.0);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "is not a coin amount"));
    }
}

TEST_F(DataUtilTest, ReadingBackKeepsThreeToFiveSignificantDigits) {
    struct Case {
        double number;
        double readBack;
    };
    // Two decimals leave three to five digits depending on the unit: 1234567 goes through "1.23b"
    // to 1230000, and 123456 through "123.46a" to 123460. Below 1000 the fraction is lost. Max
    // survives because its text saturates on the way back.
    for (const Case& c : std::vector<Case>{
             {1234567, 1230000}, {123456, 123460}, {999.75, 999}, {1e300, 1e300}, {Infinity, Max}, {Max, Max}}) {
        EXPECT_DOUBLE_EQ(DataUtil::ToCoinValue(DataUtil::ToCoinString(c.number, Invariant()), Invariant()), c.readBack)
            << "number " << c.number;
    }
}

TEST_F(DataUtilTest, DisplayFollowsTheCultureAndReadsBackInIt) {
    const engine::CultureInfo german = *engine::CultureInfo::Get("de-DE");
    struct Case {
        double number;
        const char* text;
    };
    // The ".00" removal looks for a point only, so the comma form keeps its zeros.
    for (const Case& c : std::vector<Case>{{1234, "1,23a"}, {12000, "12,00a"}, {999, "999"}, {1.5e300, "1,50cv"}}) {
        const std::string text = DataUtil::ToCoinString(c.number, german);
        EXPECT_EQ(text, c.text);
        // Both sides read in German, so this compares the produced text with the expected one by
        // value; the absolute amounts are checked after the loop.
        EXPECT_DOUBLE_EQ(DataUtil::ToCoinValue(text, german), DataUtil::ToCoinValue(c.text, german));
    }
    EXPECT_DOUBLE_EQ(DataUtil::ToCoinValue("1,23a", german), 1230);
    EXPECT_DOUBLE_EQ(DataUtil::ToCoinValue("12,00a", german), 12000);

    // The overload without a culture argument takes the current one, so the comma must appear here
    // without being asked for.
    engine::CultureInfo::SetCurrent(german);
    EXPECT_EQ(DataUtil::ToCoinString(1234), "1,23a");
}

TEST_F(DataUtilTest, TablePricesReadTheSameInEveryCulture) {
    // In a culture whose group separator is '.', "1.5a" would read as 15000.
    engine::CultureInfo::SetCurrent(*engine::CultureInfo::Get("de-DE"));
    // The price fields hold raw table text, and the accessors parse it when called. With German as
    // the current culture they still have to read the point as a decimal point: "2.25b" is 2.25 *
    // 1000 * 1000.
    Dataset::StageProductData product;
    product.basePrice = "1.5a";
    product.unlockPrice = "2.25b";
    product.baseLevelUpPrice = "48";
    EXPECT_DOUBLE_EQ(product.BasePrice(), 1500);
    EXPECT_DOUBLE_EQ(product.UnlockPrice(), 2.25e6);
    EXPECT_DOUBLE_EQ(product.BaseLevelUpPrice(), 48);
}

TEST_F(DataUtilTest, ClampCoinKeepsAmountsFinite) {
    struct Case {
        double in;
        double out;
    };
    for (const Case& c : std::vector<Case>{{std::nan(""), 0}, {Infinity, Max}, {-Infinity, -Max}, {12.5, 12.5}}) {
        // Exact comparison is intended: a NaN that slipped through equals nothing, so it would
        // fail here.
        EXPECT_EQ(DataUtil::ClampCoin(c.in), c.out) << c.in;
    }
}

} // namespace
} // namespace Utils
