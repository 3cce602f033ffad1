#include "game/services/CoolTimeChecker.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "foundation/save/SaveManager.h"
#include "game/services/InventoryFixture.h"
#include "game/services/ItemService.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using Type = CoolTimeChecker::CoolTimeType;

class CoolTimeCheckerTest : public testing_support::InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        ItemService::Initialize();
    }
    static CoolTimeChecker& Checker() { return ItemService::CoolTimeChecker(); }
    // One frame of the given unscaled length, then the per-frame tick as the root context makes it.
    void Frame(double seconds) {
        Step(1, seconds);
        ItemService::Update();
    }
    static float Stored(const char* key) { return SaveManager::GetFloat(key, -100.0f); }
};

TEST_F(CoolTimeCheckerTest, SetAndIncreaseStoreAtOnceAndMakeMissingTimers) {
    EXPECT_EQ(Checker().GetValue(Type::coinBooster), 0.0f);
    EXPECT_TRUE(Checker().IsFinished(Type::coinBooster));
    EXPECT_FALSE(Checker().IsActive(Type::coinBooster));

    // A buff without a timer: IncreaseValue makes it, and stores it at once.
    Checker().IncreaseValue(Type::coinBooster, 30);
    EXPECT_EQ(Checker().GetValue(Type::coinBooster), 30.0f);
    EXPECT_EQ(Stored("coinBoosterCoolTime"), 30.0f);
    Checker().IncreaseValue(Type::coinBooster, 15);
    EXPECT_EQ(Stored("coinBoosterCoolTime"), 45.0f);
    EXPECT_TRUE(Checker().IsActive(Type::coinBooster));

    Checker().SetValue(Type::earnCoinDouble, 1800);
    Checker().SetValue(Type::coinBooster, 5);
    EXPECT_EQ(Stored("earnCoinDoubleCoolTime"), 1800.0f);
    EXPECT_EQ(Stored("coinBoosterCoolTime"), 5.0f);
    // At most one timer per buff, in order of creation.
    ASSERT_EQ(Checker().CoolTimeDataList().size(), 2u);
    EXPECT_EQ(Checker().CoolTimeDataList()[0].Type(), Type::coinBooster);
    EXPECT_EQ(Checker().CoolTimeDataList()[1].SaveKey(), "earnCoinDoubleCoolTime");

    // A timer that could never run out, or never start, is refused and the stored value kept.
    engine::LogCapture capture;
    Checker().SetValue(Type::coinBooster, std::numeric_limits<float>::infinity());
    Checker().IncreaseValue(Type::coinBooster, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
    EXPECT_EQ(Stored("coinBoosterCoolTime"), 5.0f);
}

// The shop-management items name their buff by its member name; the number is accepted too.
TEST_F(CoolTimeCheckerTest, TypeNamesAsTextAreParsedOrRefused) {
    Checker().SetValue(Type::coinBooster, 12);
    struct Case {
        const char* text;
        float value; // -1: not a buff
    };
    const Case cases[] = {
        {"coinBooster", 12}, {"3", 12}, {"earnCoinDouble", 0}, {"0", 0}, {"coinbooster", -1}, {"", -1},
        {"9", -1},           {"3x", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture capture;
        EXPECT_EQ(Checker().GetValue(std::string_view(c.text)), c.value);
        const bool parsed = c.value >= 0;
        EXPECT_EQ(capture.Contains(engine::LogLevel::Error, "Please enter the correct type"), !parsed);
        EXPECT_EQ(Checker().IsFinished(std::string_view(c.text)), parsed && c.value <= 0);
    }

    Checker().SetValue(std::string_view("shareCharacterStat"), 60);
    EXPECT_EQ(Checker().GetValue(Type::shareCharacterStat), 60.0f);
    EXPECT_EQ(Stored("shareCharacterStatCoolTime"), 60.0f);
    Checker().SetValue(std::string_view("nothing"), 60);
    EXPECT_EQ(Checker().CoolTimeDataList().size(), 2u) << "a bad name makes no timer";
}

TEST_F(CoolTimeCheckerTest, TimersCountDownInScaledTimeAndStoreEveryFrame) {
    Checker().SetValue(Type::earnCoinFiveRate, 10);
    Checker().SetValue(Type::coinBooster, 0.01f);

    Frame(0.016);
    // The last tick is not clipped: 0.01 - 0.016 stays a little below 0, inactive.
    EXPECT_NEAR(Checker().GetValue(Type::coinBooster), -0.006f, 1e-6f);
    EXPECT_NEAR(Stored("coinBoosterCoolTime"), -0.006f, 1e-6f);
    EXPECT_FALSE(Checker().IsActive(Type::coinBooster));
    EXPECT_NEAR(Stored("earnCoinFiveRateCoolTime"), 9.984f, 1e-5f);

    // A finished timer stays in the list and is no longer ticked.
    Frame(0.5);
    EXPECT_NEAR(Stored("coinBoosterCoolTime"), -0.006f, 1e-6f);
    EXPECT_EQ(Checker().CoolTimeDataList().size(), 2u);

    // Scaled time: half speed counts half, a stopped game counts nothing.
    const float before = Checker().GetValue(Type::earnCoinFiveRate);
    engine::Time::SetTimeScale(0.5f);
    Frame(1.0);
    EXPECT_NEAR(Checker().GetValue(Type::earnCoinFiveRate), before - 0.5f, 1e-5f);
    engine::Time::SetTimeScale(0.0f);
    Frame(1.0);
    EXPECT_NEAR(Checker().GetValue(Type::earnCoinFiveRate), before - 0.5f, 1e-5f);
    EXPECT_NEAR(Stored("earnCoinFiveRateCoolTime"), before - 0.5f, 1e-5f);
}

TEST_F(CoolTimeCheckerTest, InitTakesOnlyRunningStoredTimersAndTheyResumeAfterARelaunch) {
    Checker().SetValue(Type::coinBooster, 60);
    Checker().SetValue(Type::earnCoinDouble, 20);
    for (int i = 0; i < 30; ++i) {
        Frame(1.0 / 3.0); // 10 s
    }
    SaveManager::SetFloat("shareCharacterStatCoolTime", 0.0f);
    SaveManager::SetFloat("earnCoinFiveRateCoolTime", -0.5f);

    Relaunch();
    ItemService::Initialize();
    // Made in enum order, whatever order they were set in; values of 0 or below are left out.
    ASSERT_EQ(Checker().CoolTimeDataList().size(), 2u);
    EXPECT_EQ(Checker().CoolTimeDataList()[0].Type(), Type::earnCoinDouble);
    EXPECT_NEAR(Checker().GetValue(Type::earnCoinDouble), 10.0f, 1e-3f);
    EXPECT_NEAR(Checker().GetValue(Type::coinBooster), 50.0f, 1e-3f);
    Frame(2.0);
    EXPECT_NEAR(Checker().GetValue(Type::coinBooster), 48.0f, 1e-3f);

    // A stored value that is no time at all would run for ever: left out, with a warning.
    SaveManager::SetFloat("shareCharacterStatCoolTime", std::numeric_limits<float>::infinity());
    engine::LogCapture capture;
    Checker().Init();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "'shareCharacterStatCoolTime'"));
    EXPECT_TRUE(Checker().IsFinished(Type::shareCharacterStat));

    // Reset forgets the timers and leaves the store alone, so a wiped save is not written again.
    Checker().Reset();
    EXPECT_TRUE(Checker().CoolTimeDataList().empty());
    Frame(1.0);
    EXPECT_NEAR(Stored("coinBoosterCoolTime"), 48.0f, 1e-3f);
}

} // namespace
