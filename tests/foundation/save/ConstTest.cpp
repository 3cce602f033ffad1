/*
 * Pins the exact text of the keys used for saved values and analytics. Most builders are plain
 * joins of an id and a fixed part, and a single table compares them with literal strings. The
 * builders with more logic have tests of their own: the stage key is parsed and can be rejected,
 * the attendance key depends on the clock, and the cool time key depends on a declared enum value.
 * The clock and the current culture are global settings, which the attendance test changes while
 * it runs.
 */
#include "foundation/save/Const.h"

#include "engine/core/Log.h"
#include "engine/text/CultureInfo.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "engine/time/ManualClock.h"
#include "support/RuntimeFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using ConstTest = testing_support::RuntimeFixture;

// One row of the table. The call is wrapped in a function so that builders with different
// parameters fit the same list, and it runs only when the loop reaches the row.
struct BuilderCase {
    const char* name;
    std::function<std::string()> build;
    std::string expected;
};

// The stored keys are the save format: a changed builder loses every player's value under the old key.
TEST_F(ConstTest, KeyBuildersGiveTheStoredKeys) {
    using Save = Const::Save;
    using Analytics = Const::Analytics;
    // Separators differ between builders: "STAGE001003" and "burger" join with nothing between
    // them, while "ev01_3" and "gem" get an underscore. For purchases, the currency name is used
    // only when the payment is "Currency"; "Ads" ignores the "gem" passed with it. Stage keys
    // split into two numbers of three digits and lose their leading zeros, so "STAGE012007"
    // becomes 12 and 7.
    const std::vector<BuilderCase> cases = {
        {"product level", [] { return Save::InGame::GetProductLevelKey("STAGE001003", "burger"); },
         "STAGE001003burger_Level"},
        {"promotion end", [] { return Save::InGame::GetPromotionEndDateKey("STAGE001003"); },
         "STAGE001003PromotionEndDate"},
        {"cool time coinBooster", [] { return Save::InGame::GetCoolTimeKey(CoolTimeType::coinBooster); },
         "coinBoosterCoolTime"},
        {"cool time earnCoinDouble", [] { return Save::InGame::GetCoolTimeKey(CoolTimeType::earnCoinDouble); },
         "earnCoinDoubleCoolTime"},
        {"cool time earnCoinFiveRate", [] { return Save::InGame::GetCoolTimeKey(CoolTimeType::earnCoinFiveRate); },
         "earnCoinFiveRateCoolTime"},
        {"cool time shareCharacterStat", [] { return Save::InGame::GetCoolTimeKey(CoolTimeType::shareCharacterStat); },
         "shareCharacterStatCoolTime"},
        {"store buy count", [] { return Save::GetStoreBuyCountKey(Const::CommonGacha); }, "commonGachaBuyCount"},
        {"invite received", [] { return Save::GetReceiveInviteFriendKey("invite01"); }, "invite01IsReceived"},
        {"notice", [] { return Save::GetActiveNotiKey("uniform02"); }, "uniform02NotiKey"},
        {"event currency use", [] { return Save::Event::GetCurrencyUseAmountKey("ev01"); },
         "ev01_EventCurrencyUseAmount"},
        {"event pass level", [] { return Save::Event::GetEventPassLevelKey("ev01"); }, "ev01_PassLevel"},
        {"board max", [] { return Save::Event::GetMaxKey("att01"); }, "att01_Max"},
        {"board continuous", [] { return Save::Event::GetContinuousKey("att01"); }, "att01_Continuous"},
        {"event store buy count", [] { return Save::Event::GetEventStoreBuyCountKey("evStore1"); }, "evStore1BuyCount"},
        {"exchange received", [] { return Save::Event::GetReceiveExchangeKey("ev01_3", "gem"); }, "ev01_3_gem"},
        {"attendance received", [] { return Save::Event::GetReceiveAttendanceKey("att01_day2"); },
         "att01_day2IsReceived"},
        {"tutorial complete", [] { return Save::Tutorial::GetCompleteTutorialKey("TUTO0001"); }, "TUTO0001Completed"},
        {"arise end", [] { return Save::ArisePackage::GetEndDateTimeKey("arisePack1"); }, "arisePack1_EndDateTime"},
        {"item paid by ads", [] { return Analytics::GetStoreBuyItemKey("pack1", "Ads", "gem"); },
         "td_StoreBy_Item_pack1_Ads"},
        {"item paid for", [] { return Analytics::GetStoreBuyItemKey("pack1", "Payment", ""); },
         "td_StoreBy_Item_pack1_Payment"},
        {"item paid in gems", [] { return Analytics::GetStoreBuyItemKey("pack1", "Currency", "gem"); },
         "td_StoreBy_Item_pack1_gem"},
        {"gacha by ticket", [] { return Analytics::GetStoreBuyGachaKey("commonGacha", "Ticket", "gem"); },
         "td_StoreBuy_Gacha_commonGacha_Ticket"},
        {"gacha by ads", [] { return Analytics::GetStoreBuyGachaKey("commonGacha", "Ads", "gem"); },
         "td_StoreBuy_Gacha_commonGacha_Ads"},
        {"gacha in gems", [] { return Analytics::GetStoreBuyGachaKey("commonGacha", "Currency", "gem"); },
         "td_StoreBuy_Gacha_commonGacha_gem"},
        {"event level", [] { return Analytics::GetEventLevelKey("ev01"); }, "td_ev01_Level"},
        {"event pass", [] { return Analytics::GetEventPassLevelKey("ev01"); }, "td_ev01_PassLevel"},
        {"stage complete", [] { return Analytics::GetStageCompleteKey("STAGE001003"); }, "td_stage1_3"},
        {"stage complete two digits", [] { return Analytics::GetStageCompleteKey("STAGE012007"); }, "td_stage12_7"},
    };
    for (const BuilderCase& c : cases) {
        EXPECT_EQ(c.build(), c.expected) << c.name;
    }
}

TEST_F(ConstTest, StageCompleteKeyOfAMalformedStageKeyIsEmptyAndLogged) {
    // A valid key is "STAGE" and six digits. The list covers no text, no digits, one digit too few
    // and a letter among the digits. The last two have the right length, but a lenient number
    // parser could read "-03" or " 03" as a number, so each character has to be checked.
    for (const char* key : {"", "STAGE", "STAGE00100", "STAGE0a1003", "STAGE001-03", "STAGE001 03"}) {
        engine::LogCapture capture;
        // The empty string is the failure value, so a caller can tell a rejected key from a usable
        // one without catching an exception.
        EXPECT_EQ(Const::Analytics::GetStageCompleteKey(key), "") << key;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "is not a stage key")) << key;
    }
}

// Today's continuous-attendance flag must keep its key when the player changes the device language mid-day;
// otherwise the day's flag is lost and recomputed.
TEST_F(ConstTest, IsContinuousKeyFollowsTheLocalDayNotTheLanguage) {
    // The offset of -5 hours keeps the local day and the UTC day apart late in the evening, which
    // the checks after the loop rely on.
    const auto clock = std::make_shared<engine::ManualClock>(engine::DateTime(2026, 12, 18, 15, 30, 0),
                                                             engine::TimeSpan::FromHours(-5));
    engine::Clock::Set(clock);
    for (const char* culture : {"", "en-US", "de-DE", "fr-FR", "ko-KR"}) {
        // Cultures write dates differently, German for instance with the day first and dots
        // between. The expected key stays month first with slashes, so the builder cannot be using
        // the current culture's format.
        engine::CultureInfo::SetCurrent(*engine::CultureInfo::Get(culture));
        EXPECT_EQ(Const::Save::Event::GetIsContinuousKey(), "12/18/2026 00:00:00_IsContinuous") << culture;
    }

    // The last second of the local day is already 04:59:59 on the 19th in UTC, yet the key must
    // still say the 18th. One second later, at local midnight, it moves on.
    clock->SetLocalNow(engine::DateTime(2026, 12, 18, 23, 59, 59));
    EXPECT_EQ(Const::Save::Event::GetIsContinuousKey(), "12/18/2026 00:00:00_IsContinuous");
    clock->SetLocalNow(engine::DateTime(2026, 12, 19, 0, 0, 0));
    EXPECT_EQ(Const::Save::Event::GetIsContinuousKey(), "12/19/2026 00:00:00_IsContinuous");
}

TEST_F(ConstTest, CoolTimeKeyOfAnUndeclaredTypeIsAProgrammingError) {
    // The value 9 is cast in because no enumerator has it. Throwing keeps a made-up key from being
    // stored, unlike the malformed stage key, which is only logged.
    EXPECT_THROW(Const::Save::InGame::GetCoolTimeKey(static_cast<CoolTimeType>(9)), std::logic_error);
}

} // namespace
