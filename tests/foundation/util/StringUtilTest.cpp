/*
 * Pins the exact texts StringUtil produces for times, percentages, amounts, dates and colours, and
 * how it reads dates and colours back. Numbers for display follow the current culture, while
 * stored dates keep one fixed form under every culture tried here. Unreadable input gives an empty
 * or transparent result and an error in the log.
 */
#include "foundation/util/StringUtil.h"

#include "engine/core/Log.h"
#include "engine/text/CultureInfo.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Utils {
namespace {

// The current culture outlives a test that changes it, so it is put back to invariant afterwards;
// otherwise the comma and point expectations would depend on test order.
class StringUtilTest : public ::testing::Test {
protected:
    void TearDown() override { engine::CultureInfo::SetCurrent(engine::CultureInfo::Invariant()); }
};

engine::TimeSpan Seconds(int64_t seconds) {
    return engine::TimeSpan(seconds * engine::TimeSpan::TicksPerSecond);
}

TEST_F(StringUtilTest, TimeTextsAroundTheHourAndDayBoundaries) {
    struct Case {
        int64_t seconds;
        const char* time;
        const char* fullTime;
    };
    // The short form shows two units and the full form three, starting at days or hours once there
    // are any. 3661 s is 1 h 1 min 1 s, so the short form drops the second; from a full day on,
    // the full form drops seconds too, which is why 86400 and 86401 read alike.
    const std::vector<Case> cases{
        {0, "00M 00S", "00H 00M 00S"},
        {59, "00M 59S", "00H 00M 59S"},
        {3599, "59M 59S", "00H 59M 59S"},
        {3600, "01H 00M", "01H 00M 00S"},
        {3661, "01H 01M", "01H 01M 01S"},
        {86399, "23H 59M", "23H 59M 59S"},
        // A whole day was "00H 00M 00S" in the full form, a day left shown as nothing left.
        {86400, "01D 00H", "01D 00H 00M"},
        {86401, "01D 00H", "01D 00H 00M"},
        {90000, "01D 01H", "01D 01H 00M"},
        {100 * 86400 + 7200 + 180, "100D 02H", "100D 02H 03M"}, // days keep every digit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::FormatTime(Seconds(c.seconds)), c.time) << c.seconds << " s";
        EXPECT_EQ(StringUtil::FormatFullTime(Seconds(c.seconds)), c.fullTime) << c.seconds << " s";
    }
}

TEST_F(StringUtilTest, PercentagesWithAndWithoutSign) {
    struct Case {
        double number;
        const char* plain;
        const char* signed_;
    };
    // The rate is multiplied by 100 and shown with at most two decimals: 12.345678 becomes
    // 1234.5678 and rounds to 1,234.57%. With the sign requested, zero is a bare "0" without a
    // percent sign.
    const std::vector<Case> cases{
        {0.1234, "12.34%", "+12.34%"},          {0.05, "5%", "+5%"}, {0, "0%", "0"}, {-0.05, "-5%", "-5%"},
        {12.345678, "1,234.57%", "+1,234.57%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::FormatPercentage(c.number, false), c.plain) << c.number;
        EXPECT_EQ(StringUtil::FormatPercentage(c.number, true), c.signed_) << c.number;
    }
    EXPECT_EQ(StringUtil::FormatPercentage(0.1234f, false), "12.34%") << "a float rate formats as the float it is";
    EXPECT_EQ(StringUtil::FormatPercentage(0.015f, true), "+1.5%");
}

TEST_F(StringUtilTest, NumbersFollowTheCurrentCulture) {
    EXPECT_EQ(StringUtil::FormatFiat(1234567), "1,234,567");
    EXPECT_EQ(StringUtil::FormatFiat(-1000, true), "-1,000");
    engine::CultureInfo::SetCurrent(*engine::CultureInfo::Get("de-DE"));
    EXPECT_EQ(StringUtil::FormatFiat(1234567), "1.234.567");
    EXPECT_EQ(StringUtil::FormatPercentage(0.1234, true), "+12,34%");
}

TEST_F(StringUtilTest, StoredDatesReadBackWhateverTheCulture) {
    // Korean writes dates differently, so a conversion that followed the current culture would
    // break the fixed form.
    engine::CultureInfo::SetCurrent(*engine::CultureInfo::Get("ko-KR"));
    const engine::DateTime date(2026, 12, 18, 7, 5, 9);
    EXPECT_EQ(StringUtil::ToDateTimeString(date), "2026-12-18 07:05:09");
    EXPECT_EQ(StringUtil::ToDateTime("2026-12-18 07:05:09"), date);
    engine::LogCapture capture;
    EXPECT_FALSE(StringUtil::ToDateTime("18/12/2026"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "'18/12/2026' is not a date"));
}

TEST_F(StringUtilTest, ColoursFromHtmlTexts) {
    EXPECT_EQ(StringUtil::ToColor("#4E545E"), engine::Color::FromBytes(0x4E, 0x54, 0x5E));
    EXPECT_EQ(StringUtil::ToColor("#FF000080"), engine::Color::FromBytes(255, 0, 0, 0x80));
    EXPECT_EQ(StringUtil::ToColor("red"), engine::Color(1, 0, 0, 1));
    // Wrong length, missing hash, non-hex digits and an unknown name all end in transparent black.
    for (const char* bad : {"", "#12345", "4E545E", "#GGGGGG", "notacolour"}) {
        engine::LogCapture capture;
        EXPECT_EQ(StringUtil::ToColor(bad), engine::Color(0, 0, 0, 0)) << bad;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, std::string(bad) + " is not a hexCode")) << bad;
    }
    EXPECT_EQ(StringUtil::ToStringColor("Rare", "#3DC2DC"), "<color=#3DC2DC>Rare</color>");
}

TEST_F(StringUtilTest, RemoveCloneTextRemovesEveryCopy) {
    EXPECT_EQ(StringUtil::RemoveCloneText("Coin(Clone)"), "Coin");
    EXPECT_EQ(StringUtil::RemoveCloneText("A(Clone)(Clone)B(Clone)"), "AB");
    // An incomplete marker is ordinary text and stays.
    EXPECT_EQ(StringUtil::RemoveCloneText("(Clone"), "(Clone");
    EXPECT_EQ(StringUtil::RemoveCloneText(""), "");
}

} // namespace
} // namespace Utils
