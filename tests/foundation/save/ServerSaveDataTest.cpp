/*
 * Checks the snapshot of the save store that is sent to a server, and its restore. Save picks keys
 * from a SnapshotKeySource and fills three lists of ints, floats and texts; these become compact
 * JSON, then UTF-16LE bytes, then Base64. The restore goes the other way and checks the whole text
 * before it writes anything. Tables() supplies the key source and FillStore() the values, while a
 * manual clock fixes the day that one of the keys contains. The rest covers exact floats, refused
 * input, keys outside the snapshot's families and a process killed halfway.
 */
#include "foundation/save/ServerSaveData.h"

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/text/TextEncoding.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "engine/time/ManualClock.h"
#include "foundation/save/Const.h"
#include "foundation/save/PlayerPrefsUtil.h"
#include "foundation/save/SaveManager.h"
#include "foundation/save/SaveStoreFixture.h"
#include "foundation/save/SnapshotKeySource.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::DateTime;
using engine::TextEncoding;
using Utils::PlayerPrefsUtil;
using ServerSaveData = SaveManager::ServerSaveData;

// Tables of a small game: two stages, a normal and a gacha store, an event with its own board, two boards of
// which one is available today, two tutorials and one arise package.
SnapshotKeySource Tables() {
    SnapshotKeySource source;
    // Only this stage's levels and promotion date go into a snapshot, while a restore also accepts
    // those of the other stage listed below.
    source.runningStageKey = "STAGE001002";
    // Both stages have a burger, so their level keys differ in the stage part alone:
    // STAGE001001burger_Level against STAGE001002burger_Level.
    source.stages = {{"STAGE001001", {"burger", "cola"}}, {"STAGE001002", {"burger", "pizza"}}};
    // The end of an item's purchase key comes from different fields: pack1 is counted under
    // td_StoreBy_Item_pack1_Ads, pack2 under td_StoreBy_Item_pack2_gem. The gacha store adds three
    // td_StoreBuy_Gacha keys, for Ads, gem and Ticket.
    source.stores = {
        {false, {{"pack1", "Ads", ""}, {"pack2", "Currency", "gem"}}},
        {true, {{"commonGacha", "Currency", "gem"}}},
    };
    source.inviteFriendKeys = {"invite01"};
    // One event yields keys of several shapes: ev01_PassLevel from its own key, evAtt_Continuous
    // from its board, evStore1BuyCount from its store, and ev01_1_gem from a level joined with an
    // exchange.
    source.events = {{"ev01", "evAtt", {"evStore1"}, {{"ev01_1", {"gem"}}, {"ev01_2", {"coin"}}}}};
    // The flag marks a board as available today. att02 is therefore left out of a snapshot, yet a
    // restore still accepts its keys.
    source.attendanceBoards = {{"att01", true, {"att01_day1", "att01_day2"}}, {"att02", false, {"att02_day1"}}};
    source.tutorialKeys = {"TUTO0001", "TUTO0002"};
    source.arisePackageKeys = {"arise1pack1"};
    return source;
}

// Builds the form the restore expects, so tests can write their input as plain JSON. For example,
// the characters {" become the bytes 7B 00 22 00, whose first three give "ewAi" in Base64.
std::string Encode(const std::string& json) {
    return TextEncoding::Base64Encode(TextEncoding::Utf16LEBytes(TextEncoding::Utf8ToUtf16(json)));
}

// Undoes Encode. Both results are dereferenced unchecked, so the argument must be valid Base64
// holding whole, well-paired UTF-16; the tests pass it only text that SaveManager has just
// produced.
std::string Decode(const std::string& base64) {
    return TextEncoding::Utf16ToUtf8(*TextEncoding::FromUtf16LEBytes(*TextEncoding::Base64Decode(base64)));
}

// Keeps order and duplicates, so comparing the result with a table checks the position of every
// entry, not just its presence.
template <class T> std::vector<std::pair<std::string, T>> Entries(const std::vector<SaveManager::SaveData<T>>& list) {
    std::vector<std::pair<std::string, T>> entries;
    for (const auto& entry : list) {
        entries.emplace_back(entry.key, entry.value);
    }
    return entries;
}

class ServerSaveDataTest : public testing_support::SaveStoreFixture {
protected:
    void SetUp() override {
        SaveStoreFixture::SetUp();
        // The date matters because a snapshot contains a key for the current day; with a running
        // clock, the expected lists would be wrong on any other day.
        engine::Clock::Set(
            std::make_shared<engine::ManualClock>(DateTime(2026, 11, 30, 18, 0, 0), engine::TimeSpan::FromHours(9)));
    }

    // Every key a snapshot of Tables() carries, each with a value, plus keys it must not carry.
    void FillStore() {
        // Built from the clock, so SetUp must have set it first. For 30 November 2026 it is
        // "11/30/2026 00:00:00_IsContinuous".
        const std::string today = Const::Save::Event::GetIsContinuousKey();
        // Written out of order on purpose: the snapshot's order is its own, not the store's.
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::int32_t>>{
                 {"TUTO0002Completed", 1},
                 {"LaunchCount", 12},
                 {"AdsFreePackage", 1},
                 {"commonGachaBuyCount", 3},
                 {"FirstLaunch", 1},
                 {"IsCompletedLastPlayableStage", 1},
                 {"IsAcceptedInvite", 1},
                 {"InvitedFriendsCount", 4},
                 {"STAGE001002burger_Level", 15},
                 {"STAGE001002pizza_Level", 2},
                 {"pack1BuyCount", 1},
                 {"td_StoreBy_Item_pack1_Ads", 1},
                 {"pack2BuyCount", 2},
                 {"td_StoreBy_Item_pack2_gem", 2},
                 {"td_StoreBy_Item_commonGacha_gem", 5},
                 {"td_StoreBuy_Gacha_commonGacha_Ads", 6},
                 {"td_StoreBuy_Gacha_commonGacha_gem", 7},
                 {"td_StoreBuy_Gacha_commonGacha_Ticket", 8},
                 {"invite01IsReceived", 1},
                 {"ev01_EventCurrencyUseAmount", 300},
                 {"ev01_PassLevel", 4},
                 {"ev01_Max", 5},
                 {"evAtt_Continuous", 2},
                 {"evStore1BuyCount", 1},
                 {"ev01_1_gem", 1},
                 {"ev01_2_coin", 0},
                 {today, 1},
                 {"att01_Max", 3},
                 {"att01_day1IsReceived", 1},
                 {"att01_day2IsReceived", 0},
                 {"TUTO0001Completed", 1},
                 {"Tutorial_WanderingStore", 1},
                 // Not carried: settings, another stage's levels, a board not available today, notices, other days.
                 {"IsOnBGM", 1},
                 {"STAGE001001burger_Level", 30},
                 {"att02_Max", 6},
                 {"att02_day1IsReceived", 1},
                 {"uniform1NotiKey", 1},
                 {"11/29/2026 00:00:00_IsContinuous", 1},
             }) {
            // The thin layer is enough here: the snapshot reads the open store, so these values
            // need not be flushed.
            PlayerPrefsUtil::SetInt(key, value);
        }
        for (const auto& [key, value] : std::vector<std::pair<std::string, float>>{
                 {"coinBoosterCoolTime", 0.1f},
                 {"earnCoinDoubleCoolTime", 300.0f},
                 {"earnCoinFiveRateCoolTime", 1.0f / 3.0f},
                 {"shareCharacterStatCoolTime", 59.999996f},
             }) {
            // 1/3 and 59.999996 need many digits, so a writer that rounds to a few decimals would
            // change them.
            PlayerPrefsUtil::SetFloat(key, value);
        }
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"arise1pack1_EndDateTime", "2026-12-01 10:00:00"},
                 {"AuthKey", "auth-7f3a"},
                 {"Items", R"({"datas":[{"key":"ticket","count":2}]})"},
                 {"Currencies", R"({"datas":[{"key":"gem","count":150}]})"},
                 {"Equipments", R"({"datas":[]})"},
                 {"Uniforms", R"({"datas":["uniform01"]})"},
                 {"EquippedUniforms", R"({"datas":["uniform01"]})"},
                 {"LastCompletedStageKey", "STAGE001002"},
                 {"LastLoggedoutDate", "2026-11-30 17:59:00"},
                 {"UnlockedCustomers", "gangster,ribbon"},
                 {"Invitor", "Zoë \"the\" baker \u4e2d"},
                 {"WanderingStoreItemDatas", R"({"datas":[]})"},
                 {"WanderingStoreLastRefreshDate", "2026-11-30 12:00:00"},
                 {"WanderingStoreLastRefreshButtonDate", "2026-11-30 13:00:00"},
                 {"CoinAmount", "1.23a"},
                 {"UpgradeIndexList", R"({"datas":[0,2,3]})"},
                 {"PromotionKey", "pizza"},
                 {"STAGE001002PromotionEndDate", "2026-11-30 18:05:00"},
                 {"STAGE001001PromotionEndDate", "2026-11-02 18:05:00"},
                 {"IsOnSoundEffect", "not carried"},
             }) {
            // JSON wrappers are stored here as plain text and must not be unpacked on the way. The
            // Invitor value adds quotes and letters outside ASCII, which have to pass through JSON
            // escaping and UTF-16.
            PlayerPrefsUtil::SetString(key, value);
        }
    }
};

TEST_F(ServerSaveDataTest, SnapshotOfAnEmptyStoreIsThreeEmptyLists) {
    ServerSaveData data;
    data.Save(Tables());
    // Keys without a value are left out instead of being sent as 0 or blank, and the three lists
    // are written even when they have no entries.
    EXPECT_EQ(data.ToJson(), R"({"integerDataList":[],"floatDataList":[],"stringDataList":[]})");
    EXPECT_EQ(data.ToBase64(),
              "ewAiAGkAbgB0AGUAZwBlAHIARABhAHQAYQBMAGkAcwB0ACIAOgBbAF0ALAAiAGYAbABvAGEAdABEAGEAdABhAEwAaQBz"
              "AHQAIgA6AFsAXQAsACIAcwB0AHIAaQBuAGcARABhAHQAYQBMAGkAcwB0ACIAOgBbAF0AfQA=");
}

// The order follows the key source: fixed keys, the running stage's levels, stores, invitations,
// events, today's key, available boards, tutorials.
TEST_F(ServerSaveDataTest, SnapshotCarriesTheFixedKeyListInItsOrder) {
    FillStore();
    ServerSaveData data;
    data.Save(Tables());
    // commonGachaBuyCount is listed twice, once among the fixed keys and once for the gacha store,
    // so the list is not free of duplicates. ev01_2_coin is there with 0, since what counts is
    // that the key exists.
    const std::vector<std::pair<std::string, std::int32_t>> ints = {
        {"AdsFreePackage", 1},
        {"commonGachaBuyCount", 3},
        {"FirstLaunch", 1},
        {"LaunchCount", 12},
        {"IsCompletedLastPlayableStage", 1},
        {"IsAcceptedInvite", 1},
        {"InvitedFriendsCount", 4},
        {"STAGE001002burger_Level", 15},
        {"STAGE001002pizza_Level", 2},
        {"pack1BuyCount", 1},
        {"td_StoreBy_Item_pack1_Ads", 1},
        {"pack2BuyCount", 2},
        {"td_StoreBy_Item_pack2_gem", 2},
        {"commonGachaBuyCount", 3},
        {"td_StoreBy_Item_commonGacha_gem", 5},
        {"td_StoreBuy_Gacha_commonGacha_Ads", 6},
        {"td_StoreBuy_Gacha_commonGacha_gem", 7},
        {"td_StoreBuy_Gacha_commonGacha_Ticket", 8},
        {"invite01IsReceived", 1},
        {"ev01_EventCurrencyUseAmount", 300},
        {"ev01_PassLevel", 4},
        {"ev01_Max", 5},
        {"evAtt_Continuous", 2},
        {"evStore1BuyCount", 1},
        {"ev01_1_gem", 1},
        {"ev01_2_coin", 0},
        {"11/30/2026 00:00:00_IsContinuous", 1},
        {"att01_Max", 3},
        {"att01_day1IsReceived", 1},
        {"att01_day2IsReceived", 0},
        {"TUTO0001Completed", 1},
        {"TUTO0002Completed", 1},
    };
    // coinBoosterCoolTime comes last here although FillStore writes it first, so the order of
    // writing has no influence.
    const std::vector<std::pair<std::string, float>> floats = {
        {"earnCoinDoubleCoolTime", 300.0f},
        {"earnCoinFiveRateCoolTime", 1.0f / 3.0f},
        {"shareCharacterStatCoolTime", 59.999996f},
        {"coinBoosterCoolTime", 0.1f},
    };
    // Of the two promotion dates in the store, only the running stage's is carried.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"AuthKey", "auth-7f3a"},
        {"Items", R"({"datas":[{"key":"ticket","count":2}]})"},
        {"Currencies", R"({"datas":[{"key":"gem","count":150}]})"},
        {"Equipments", R"({"datas":[]})"},
        {"Uniforms", R"({"datas":["uniform01"]})"},
        {"EquippedUniforms", R"({"datas":["uniform01"]})"},
        {"LastCompletedStageKey", "STAGE001002"},
        {"LastLoggedoutDate", "2026-11-30 17:59:00"},
        {"UnlockedCustomers", "gangster,ribbon"},
        {"Invitor", "Zoë \"the\" baker \u4e2d"},
        {"WanderingStoreItemDatas", R"({"datas":[]})"},
        {"WanderingStoreLastRefreshDate", "2026-11-30 12:00:00"},
        {"WanderingStoreLastRefreshButtonDate", "2026-11-30 13:00:00"},
        {"CoinAmount", "1.23a"},
        {"UpgradeIndexList", R"({"datas":[0,2,3]})"},
        {"PromotionKey", "pizza"},
        {"STAGE001002PromotionEndDate", "2026-11-30 18:05:00"},
        // Stored as an int: its text read gives "", and the key's presence is what counts.
        {"Tutorial_WanderingStore", ""},
        {"arise1pack1_EndDateTime", "2026-12-01 10:00:00"},
    };
    // Comparing whole lists also proves the absence of the keys that FillStore marks as not
    // carried.
    EXPECT_EQ(Entries(data.integerDataList), ints);
    EXPECT_EQ(Entries(data.floatDataList), floats);
    EXPECT_EQ(Entries(data.stringDataList), texts);
}

TEST_F(ServerSaveDataTest, SnapshotTextIsTheCompactJsonInUtf16LEBase64) {
    PlayerPrefsUtil::SetInt("LaunchCount", 5);
    PlayerPrefsUtil::SetFloat("coinBoosterCoolTime", 0.1f);
    PlayerPrefsUtil::SetString("Invitor", "Zoë \"Z\"");
    // Quotes are escaped while ë is written as itself, and 0.1f appears as 0.1, without the extra
    // digits of its binary value.
    const std::string json = R"({"integerDataList":[{"key":"LaunchCount","value":5}],)"
                             R"("floatDataList":[{"key":"coinBoosterCoolTime","value":0.1}],)"
                             R"("stringDataList":[{"key":"Invitor","value":"Zoë \"Z\""}]})";
    const std::optional<std::string> text = SaveManager::GetServerSaveString(Tables());
    // Stops the test here when there is no text, because the lines below dereference it.
    ASSERT_TRUE(text);
    // Comparing the decoded text first gives a readable message on failure; the comparison of the
    // encoded text further down then fixes every character, padding included.
    EXPECT_EQ(Decode(*text), json);
    // UTF-16LE without a byte-order mark: '{' is 7B 00; standard alphabet and padding, no line breaks.
    EXPECT_EQ(text->substr(0, 4), "ewAi");
    EXPECT_EQ(*text, Encode(json));
    EXPECT_EQ(text->find('\n'), std::string::npos);
}

// Takes a snapshot of a full store, empties the store, restores, and compares key by key with a
// copy of the lists made beforehand.
TEST_F(ServerSaveDataTest, RestoreOfASnapshotGivesBackTheSameKeysKindsAndValues) {
    FillStore();
    const std::optional<std::string> text = SaveManager::GetServerSaveString(Tables());
    ASSERT_TRUE(text);
    // Must be taken before the store is emptied, as it holds the values expected after the
    // restore.
    ServerSaveData before;
    before.Save(Tables());

    SaveManager::DeleteAll();
    ASSERT_TRUE(SaveManager::LoadServerSaveString(*text, Tables()));

    for (const auto& entry : before.integerDataList) {
        // -999 is not among the stored values, so a key that was not restored cannot pass through
        // its default.
        EXPECT_EQ(PlayerPrefsUtil::GetInt(entry.key, -999), entry.value) << entry.key;
    }
    for (const auto& entry : before.floatDataList) {
        // Compares bit patterns, which is stricter than ==, where 0.0f and -0.0f are equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(PlayerPrefsUtil::GetFloat(entry.key, -999.0f)),
                  std::bit_cast<std::uint32_t>(entry.value))
            << entry.key;
    }
    for (const auto& entry : before.stringDataList) {
        EXPECT_EQ(PlayerPrefsUtil::GetString(entry.key, "missing"), entry.value) << entry.key;
    }
    // GetBool gives true only for a stored int 1, so this also shows that the flag came back as an
    // int and not as text.
    EXPECT_TRUE(PlayerPrefsUtil::GetBool(Const::Save::IsCompletedLastPlayableStage, false));
    // For this key it is the presence that matters, not the value, so presence is what must
    // survive.
    EXPECT_TRUE(PlayerPrefsUtil::HasKey(Const::Save::Tutorial::WanderingStore));
    // All of these were in the store before it was emptied. Finding one now would mean that the
    // snapshot had carried a setting, another stage's data or another day's key.
    for (const char* key :
         {"IsOnBGM", "STAGE001001burger_Level", "att02_Max", "att02_day1IsReceived", "uniform1NotiKey",
          "11/29/2026 00:00:00_IsContinuous", "IsOnSoundEffect", "STAGE001001PromotionEndDate"}) {
        EXPECT_FALSE(PlayerPrefsUtil::HasKey(key)) << key;
    }

    // A second round gives the same text: nothing drifts through a restore.
    EXPECT_EQ(SaveManager::GetServerSaveString(Tables()), text);
}

TEST_F(ServerSaveDataTest, FloatsRoundTripBitForBit) {
    // Covers the edges of the type: the smallest normal and subnormal values, the largest value
    // and negative zero. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is
    // already 16777216 before it is stored.
    const std::vector<float> values = {
        0.1f,
        1.0f / 3.0f,
        59.999996f,
        -0.0f,
        16777217.0f,
        1e-7f,
        123456.789f,
        3.4028235e38f,
        -2.5e-3f,
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
    };
    for (const float value : values) {
        SaveManager::DeleteAll();
        PlayerPrefsUtil::SetFloat("coinBoosterCoolTime", value);
        const std::optional<std::string> text = SaveManager::GetServerSaveString(Tables());
        ASSERT_TRUE(text);
        // Without this the original value would still be in the store, and the check would pass
        // even if the restore wrote nothing.
        SaveManager::DeleteAll();
        ASSERT_TRUE(SaveManager::LoadServerSaveString(*text, Tables())) << value;
        // The default 7 is not in the list above, so a missing key fails for every value.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(PlayerPrefsUtil::GetFloat("coinBoosterCoolTime", 7.0f)),
                  std::bit_cast<std::uint32_t>(value))
            << value;
    }
}

// A NaN has no JSON form: carried, it would make the whole snapshot unreadable.
TEST_F(ServerSaveDataTest, NonFiniteFloatsAreLeftOutOfTheSnapshot) {
    PlayerPrefsUtil::SetFloat("coinBoosterCoolTime", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefsUtil::SetFloat("earnCoinDoubleCoolTime", std::numeric_limits<float>::infinity());
    PlayerPrefsUtil::SetFloat("earnCoinFiveRateCoolTime", 30.0f);
    PlayerPrefsUtil::SetInt("LaunchCount", 2);
    engine::LogCapture capture;
    // Only the offending entries are dropped, each with a warning that names its key; the snapshot
    // itself still succeeds.
    const std::optional<std::string> text = SaveManager::GetServerSaveString(Tables());
    ASSERT_TRUE(text);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "'coinBoosterCoolTime'"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "'earnCoinDoubleCoolTime'"));

    SaveManager::DeleteAll();
    // Proves that the text is still readable and that the good float and the int beside the
    // dropped ones come through.
    ASSERT_TRUE(SaveManager::LoadServerSaveString(*text, Tables()));
    EXPECT_EQ(PlayerPrefsUtil::GetFloat("earnCoinFiveRateCoolTime"), 30.0f);
    EXPECT_EQ(PlayerPrefsUtil::GetInt("LaunchCount"), 2);
    EXPECT_FALSE(PlayerPrefsUtil::HasKey("coinBoosterCoolTime"));
}

// The text has no floatDataList at all, so a list that is left out must be accepted and treated as
// having no entries.
TEST_F(ServerSaveDataTest, RestoreOfTheServerExampleWritesExactlyItsEntries) {
    const std::string text = Encode(R"({"integerDataList":[{"key":"LaunchCount","value":5}],)"
                                    R"("stringDataList":[{"key":"CoinAmount","value":"1.23a"}]})");
    ASSERT_TRUE(SaveManager::LoadServerSaveString(text, Tables()));
    EXPECT_EQ(PlayerPrefsUtil::GetInt("LaunchCount", -1), 5);
    EXPECT_EQ(PlayerPrefsUtil::GetString("CoinAmount", "missing"), "1.23a");
    // Reading an int as text gives the default, so getting the default back shows that the 5 was
    // not stored as text.
    EXPECT_EQ(PlayerPrefsUtil::GetString("LaunchCount", "not an int"), "not an int");
}

// Ints, then floats, then texts, each list in order: a key listed twice ends with its later value, and a key of
// two families (an exchange of level "pack" named "EndDateTime" and the arise package "pack") ends as text.
TEST_F(ServerSaveDataTest, RestoreWritesIntsThenFloatsThenTextsAndTheLaterValueWins) {
    SnapshotKeySource source = Tables();
    // Level "pack" with exchange "EndDateTime" makes pack_EndDateTime a valid int key.
    source.events[0].levels.push_back({"pack", {"EndDateTime"}});
    // The arise package "pack" makes the same pack_EndDateTime a valid text key, so either list
    // may contain it.
    source.arisePackageKeys.push_back("pack");
    // The lists stand in reverse here, texts first and ints last. If the restore wrote them in the
    // order of the JSON, pack_EndDateTime would end as the int 3.
    const std::string text =
        Encode(R"({"stringDataList":[{"key":"CoinAmount","value":"1"},{"key":"pack_EndDateTime","value":"late"},)"
               R"({"key":"CoinAmount","value":"2"}],)"
               R"("floatDataList":[{"key":"coinBoosterCoolTime","value":1.5},{"key":"coinBoosterCoolTime","value":2}],)"
               R"("integerDataList":[{"key":"LaunchCount","value":1},{"key":"pack_EndDateTime","value":3},)"
               R"({"key":"LaunchCount","value":2}]})");
    ASSERT_TRUE(SaveManager::LoadServerSaveString(text, source));
    EXPECT_EQ(PlayerPrefsUtil::GetInt("LaunchCount"), 2);
    EXPECT_EQ(PlayerPrefsUtil::GetFloat("coinBoosterCoolTime"), 2.0f);
    EXPECT_EQ(PlayerPrefsUtil::GetString("CoinAmount"), "2");
    // The int 3 was written first and then replaced, since a key holds one value of one kind.
    EXPECT_EQ(PlayerPrefsUtil::GetString("pack_EndDateTime"), "late");
}

struct RefusedCase {
    const char* name;
    // The reply exactly as the loader receives it. Cases about the JSON are encoded properly, so
    // that they get past the decoding and fail at the step they are meant for.
    std::string text;
};

// The reply comes from the network: whatever is wrong with it, the player's store stays as it was.
TEST_F(ServerSaveDataTest, RefusedSnapshotsWriteNothing) {
    // A valid entry put ahead of the bad one in most cases. If the restore wrote entries while
    // still checking, FirstLaunch would be left in the store.
    const std::string good = R"({"key":"FirstLaunch","value":1})";
    const auto withInts = [&](const std::string& entry) {
        return Encode(R"({"integerDataList":[)" + good + "," + entry + "]}");
    };
    // Built by hand in UTF-16, because valid UTF-8 cannot express half of a surrogate pair.
    std::u16string loneSurrogate = TextEncoding::Utf8ToUtf16(R"({"integerDataList":[)" + good +
                                                             R"(],"stringDataList":[{"key":"AuthKey","value":"x)");
    // 0xD800 is the first half of a pair, and the quote that follows is not a second half, so the
    // text is ill-formed although its byte count is even.
    loneSurrogate += char16_t(0xD800);
    loneSurrogate += TextEncoding::Utf8ToUtf16(R"("}]})");
    const std::string validJson = R"({"integerDataList":[)" + good + "]}";
    const std::string validText = Encode(validJson);

    // The cases follow the decoding step by step: Base64, byte count, UTF-16, JSON, the shape of
    // the lists, the kind of each value, and last a known key in the wrong list. The numbers sit
    // just outside their types: 2147483648 is one past the largest int32, and 1e39 is beyond the
    // largest float, about 3.4e38.
    const std::vector<RefusedCase> cases = {
        {"not Base64", "@@@@"},
        {"Base64 cut short", validText.substr(0, validText.size() - 1)},
        {"odd byte count", TextEncoding::Base64Encode(std::string_view("{\0\"", 3))},
        {"unpaired surrogate", TextEncoding::Base64Encode(TextEncoding::Utf16LEBytes(loneSurrogate))},
        {"UTF-8 instead of UTF-16", TextEncoding::Base64Encode(validJson)},
        {"empty text", ""},
        {"not JSON", Encode(R"({"integerDataList":[)" + good)},
        {"JSON array", Encode("[" + good + "]")},
        {"JSON null", Encode("null")},
        {"list is an object", Encode(R"({"integerDataList":{"key":"LaunchCount","value":1}})")},
        {"entry is a number", withInts("5")},
        {"key is a number", withInts(R"({"key":5,"value":1})")},
        {"int as text", withInts(R"({"key":"LaunchCount","value":"5"})")},
        {"int with a fraction", withInts(R"({"key":"LaunchCount","value":5.5})")},
        {"int past 32 bits", withInts(R"({"key":"LaunchCount","value":2147483648})")},
        {"int null", withInts(R"({"key":"LaunchCount","value":null})")},
        {"float as text", Encode(R"({"integerDataList":[)" + good +
                                 R"(],"floatDataList":[{"key":"coinBoosterCoolTime","value":"1"}]})")},
        {"float null", Encode(R"({"integerDataList":[)" + good +
                              R"(],"floatDataList":[{"key":"coinBoosterCoolTime","value":null}]})")},
        {"float past float range", Encode(R"({"integerDataList":[)" + good +
                                          R"(],"floatDataList":[{"key":"coinBoosterCoolTime","value":1e39}]})")},
        {"text as number",
         Encode(R"({"integerDataList":[)" + good + R"(],"stringDataList":[{"key":"CoinAmount","value":5}]})")},
        {"int key in the text list",
         Encode(R"({"integerDataList":[)" + good + R"(],"stringDataList":[{"key":"LaunchCount","value":"5"}]})")},
        {"text key in the int list", withInts(R"({"key":"CoinAmount","value":5})")},
        {"float key in the int list", withInts(R"({"key":"coinBoosterCoolTime","value":5})")},
        {"int key in the float list",
         Encode(R"({"integerDataList":[)" + good + R"(],"floatDataList":[{"key":"LaunchCount","value":5}]})")},
        {"bool flag in the text list",
         Encode(R"({"integerDataList":[)" + good + R"(],"stringDataList":[{"key":"AdsFreePackage","value":"1"}]})")},
    };
    for (const RefusedCase& c : cases) {
        SaveManager::DeleteAll();
        // Several cases carry these two keys with other values, so 9 and "4.5b" must still be
        // there after the refusal.
        SaveManager::SetInt("LaunchCount", 9);
        SaveManager::SetString("CoinAmount", "4.5b");
        engine::LogCapture capture;
        // Loading and parsing alone must agree, because the cloud-save flow parses first to decide
        // whether the store may be emptied.
        EXPECT_FALSE(SaveManager::LoadServerSaveString(c.text, Tables())) << c.name;
        EXPECT_FALSE(SaveManager::ParseServerSaveString(c.text, Tables())) << c.name;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "ServerSaveData")) << c.name;
        EXPECT_FALSE(PlayerPrefsUtil::HasKey("FirstLaunch")) << c.name;
        // The unpaired surrogate case is the one that carries AuthKey.
        EXPECT_FALSE(PlayerPrefsUtil::HasKey("AuthKey")) << c.name;
        EXPECT_EQ(PlayerPrefsUtil::GetInt("LaunchCount"), 9) << c.name;
        EXPECT_EQ(PlayerPrefsUtil::GetString("CoinAmount"), "4.5b") << c.name;
        EXPECT_FALSE(PlayerPrefsUtil::HasKey("coinBoosterCoolTime")) << c.name;
    }
}

// A snapshot may only write keys it carries itself: a tampered reply must not switch on settings, notices or
// keys of rows that do not exist. Keys of its families that a snapshot taken elsewhere carries are kept.
TEST_F(ServerSaveDataTest, RestoreWritesOnlyKeysOfTheSnapshotsFamilies) {
    // Mixes three sorts of entry: keys of no known family, keys that belong to a family but name
    // an unknown row, such as pack9 or stage 009001, and keys that today's snapshot would leave
    // out but a restore accepts.
    const std::string text = Encode(
        R"({"integerDataList":[)"
        R"({"key":"IsOnBGM","value":1},{"key":"GameCenterFail","value":1},{"key":"uniform1NotiKey","value":1},)"
        R"({"key":"ActiveTutorial","value":1},{"key":"","value":1},{"key":"STAGE009001burger_Level","value":99},)"
        R"({"key":"td_StoreBy_Item_pack9_Ads","value":1},{"key":"pack1BuyCount2","value":1},)"
        R"({"key":"LaunchCount","value":3},{"key":"STAGE001001burger_Level","value":30},)"
        R"({"key":"att02_Max","value":6},{"key":"11/29/2026 00:00:00_IsContinuous","value":1}],)"
        R"("floatDataList":[{"key":"volume","value":0.5}],)"
        R"("stringDataList":[{"key":"FirstInstall","value":"x"},{"key":"STAGE001001PromotionEndDate","value":"d"}]})");
    engine::LogCapture capture;
    // An unknown key is skipped and the rest is still restored, whereas a known key in the wrong
    // list makes the restore refuse the whole text.
    ASSERT_TRUE(SaveManager::LoadServerSaveString(text, Tables()));
    // pack1BuyCount2 is here because keys must match in full: starting with the valid key
    // pack1BuyCount is not enough.
    for (const char* key :
         {"IsOnBGM", "GameCenterFail", "uniform1NotiKey", "ActiveTutorial", "", "STAGE009001burger_Level",
          "td_StoreBy_Item_pack9_Ads", "pack1BuyCount2", "volume", "FirstInstall"}) {
        EXPECT_FALSE(PlayerPrefsUtil::HasKey(key)) << key;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, std::string("'") + key + "'")) << key;
    }
    EXPECT_EQ(PlayerPrefsUtil::GetInt("LaunchCount"), 3);
    // Not the running stage, and the keys below belong to a board not available today and to the
    // day before. A snapshot taken elsewhere or earlier may hold them, so they are restored.
    EXPECT_EQ(PlayerPrefsUtil::GetInt("STAGE001001burger_Level"), 30);
    EXPECT_EQ(PlayerPrefsUtil::GetInt("att02_Max"), 6);
    EXPECT_EQ(PlayerPrefsUtil::GetInt("11/29/2026 00:00:00_IsContinuous"), 1);
    EXPECT_EQ(PlayerPrefsUtil::GetString("STAGE001001PromotionEndDate"), "d");
}

// The cloud-save flow empties the store and restores in one go; a killed process must find one or the other.
TEST_F(ServerSaveDataTest, RestoreReachesTheDiskTogetherWithTheEmptying) {
    // Both writes are flushed at once, so the child starts from a disk that holds the old state.
    SaveManager::SetInt("LaunchCount", 9);
    SaveManager::SetInt("IsOnBGM", 1);
    const std::string text = Encode(R"({"integerDataList":[{"key":"FirstLaunch","value":1}]})");
    RunInKilledProcess([&] {
        // Parsing first writes nothing and finds a bad text while the old data still exists;
        // emptying comes only after it succeeds.
        if (!SaveManager::ParseServerSaveString(text, Tables())) {
            // The fixture exits with 2 when the store cannot be opened, so 3 and 4 keep the three
            // failures apart in the reported status.
            _exit(3);
        }
        // Stays in memory until the next flush, so a process killed right here would leave the old
        // data on disk.
        SaveManager::DeleteAll();
        // Its flush carries the pending deletion along with the restored entries, which is why no
        // half-empty store can be found between the two calls.
        if (!SaveManager::LoadServerSaveString(text, Tables())) {
            _exit(4);
        }
    });
    EXPECT_EQ(PlayerPrefsUtil::GetInt("FirstLaunch"), 1);
    // The old keys are gone although the test never flushed the deletion itself.
    EXPECT_FALSE(PlayerPrefsUtil::HasKey("LaunchCount"));
    EXPECT_FALSE(PlayerPrefsUtil::HasKey("IsOnBGM"));
}

TEST_F(ServerSaveDataTest, NoSnapshotWithoutARunningStageOrAnOpenStore) {
    PlayerPrefsUtil::SetInt("LaunchCount", 1);
    SnapshotKeySource noStage = Tables();
    // Without a running stage the stage-specific keys cannot be formed, so the whole snapshot is
    // refused instead of being sent without them.
    noStage.runningStageKey.clear();
    {
        // The inner block ends this capture before the second part opens its own, so each part
        // sees only its own messages.
        engine::LogCapture capture;
        EXPECT_EQ(SaveManager::GetServerSaveString(noStage), std::nullopt);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "running stage"));
    }
    // From here on the store is closed, and both directions must report failure through their
    // return value.
    engine::PlayerPrefs::Close();
    engine::LogCapture capture;
    EXPECT_EQ(SaveManager::GetServerSaveString(Tables()), std::nullopt);
    // The text is a valid snapshot with no entries, so the closed store is the only reason left to
    // refuse it.
    EXPECT_FALSE(SaveManager::LoadServerSaveString(Encode(R"({"integerDataList":[]})"), Tables()));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "open save store"));
}

} // namespace
