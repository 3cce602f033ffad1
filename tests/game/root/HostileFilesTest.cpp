// The whole game on hostile files: every stored key family holding a truncated, garbage or wrong-kind value, a
// store file that is damaged, and content files that are missing or broken. The game must start (or, for broken
// content, refuse with a line that names the file), never crash, and never write over any of the player's keys
// that the bad one does not own: a bad key costs at most itself.

#include "engine/store/PlayerPrefs.h"
#include "foundation/save/Const.h"
#include "game/root/CommandLine.h"
#include "game/root/GameHost.h"
#include "support/ContentCopy.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sqlite3.h>
#include <string>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A stored value as SQLite holds it: the kind column and the value quoted by SQLite, which tells every type and
// byte apart (X'00FF' for a blob, NULL, 1.5, 'text').
struct StoredRow {
    long long kind = 0;
    std::string value;
    bool operator==(const StoredRow&) const = default;
};

void PrintTo(const StoredRow& row, std::ostream* out) {
    *out << "kind " << row.kind << " value " << row.value.substr(0, 200);
}
using StoreRows = std::map<std::string, StoredRow>;

// Runs SQL on the store file directly: what a damaged disk, another program or an older build could have left.
bool Exec(const fs::path& file, const std::string& sql, StoreRows* rows = nullptr) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows != nullptr) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            (*rows)[key != nullptr ? key : ""] = {sqlite3_column_int64(stmt, 1), value != nullptr ? value : ""};
        }
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

StoreRows ReadRows(const std::string& dataDir) {
    StoreRows rows;
    EXPECT_TRUE(Exec(fs::path(dataDir) / "prefs.db", "SELECT key, kind, quote(value) FROM prefs", &rows));
    return rows;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The shipped content with the game-server client held offline: a player with an account would otherwise send
// requests to the configured server, and these runs talk to nothing outside this machine.
void HoldOffline(const testing_support::ContentCopy& content) {
    content.Write("Settings/GameServer.json", R"({"baseUrl": "http://127.0.0.1:9/", "forceOffline": true})");
}

struct RunResult {
    bool started = false;
    bool tablesLoaded = false;
    std::string failure;
};

// One launch of the whole game, headless, as the program makes it.
RunResult RunGame(const std::string& dataDir, const std::string& contentDir) {
    std::string error;
    std::optional<Core::CommandLine> line = Core::CommandLine::Parse(
        {"--headless", "--mute", "--seconds", "5", "--data-dir", dataDir, "--content", contentDir}, error);
    EXPECT_TRUE(line.has_value()) << error;
    RunResult result;
    Core::GameHost host(line.value_or(Core::CommandLine{}));
    host.onStatus = [&result](const std::string& text) {
        result.tablesLoaded = result.tablesLoaded || text.rfind("tables loaded:", 0) == 0;
    };
    result.started = host.Start();
    if (result.started) {
        host.Run();
    }
    host.Stop();
    result.failure = host.Failure();
    return result;
}

// ---- The player's keys, one of every family the game stores.

using Good = std::variant<std::int32_t, float, std::string>;

struct Family {
    const char* name; // the test's name for it
    std::string key;
    Good good;
    // A value the game cannot play on may stop the run with this failure, the save left as it is.
    const char* refusal = nullptr;
};

std::vector<Family> Families() {
    using Save = Const::Save;
    using InGame = Save::InGame;
    std::vector<Family> families = {
        {"FirstLaunch", Save::FirstLaunch, 0},
        {"LaunchCount", Save::LaunchCount, 5},
        {"AdsFreePackage", Const::AdsFreePackageKey, 0},
        {"SoundEffect", Save::IsOnSoundEffect, 0},
        {"Bgm", Save::IsOnBGM, 0},
        {"Vibration", Save::IsOnVibration, 1},
        {"CompletedLastPlayableStage", Save::IsCompletedLastPlayableStage, 0},
        {"AcceptedInvite", Save::IsAcceptedInvite, 1},
        {"InvitedFriendsCount", Save::InvitedFriendsCount, 3},
        {"StoreBuyCount", Save::GetStoreBuyCountKey(Const::CommonGacha), 2},
        {"InviteReward", Save::GetReceiveInviteFriendKey("INVITE_001"), 1},
        {"ActiveNotice", Save::GetActiveNotiKey("gangster"), 1},
        {"ProductLevel", InGame::GetProductLevelKey("STAGE001001", "PRODUCT_001"), 4},
        {"TutorialComplete", Save::Tutorial::GetCompleteTutorialKey("TUTORIAL_001"), 1},
        {"WanderingStoreTutorial", Save::Tutorial::WanderingStore, 1},
        {"EventCurrencyUse", Save::Event::GetCurrencyUseAmountKey("EVENT_001"), 9},
        {"EventPassLevel", Save::Event::GetEventPassLevelKey("EVENT_001"), 2},
        {"EventMax", Save::Event::GetMaxKey("EVENT_001"), 6},
        {"AttendanceContinuous", Save::Event::GetContinuousKey("ATTEND_001"), 3},
        {"EventStoreBuyCount", Save::Event::GetEventStoreBuyCountKey("EVSTORE_001"), 1},
        {"ExchangeReward", Save::Event::GetReceiveExchangeKey("EVLEVEL_001", "EXCHANGE_001"), 1},
        {"AttendanceReward", Save::Event::GetReceiveAttendanceKey("ATTEND_ITEM_001"), 1},
        {"BuffDouble", InGame::GetCoolTimeKey(CoolTimeType::earnCoinDouble), 30.0f},
        {"BuffFiveRate", InGame::GetCoolTimeKey(CoolTimeType::earnCoinFiveRate), 12.5f},
        {"BuffShareStat", InGame::GetCoolTimeKey(CoolTimeType::shareCharacterStat), 0.25f},
        {"BuffCoinBooster", InGame::GetCoolTimeKey(CoolTimeType::coinBooster), 600.0f},
        {"AuthKey", Save::AuthKey, std::string("key-0123456789")},
        {"Items", Save::Items, std::string(R"({"datas":[{"key":"ticket","amount":4}]})")},
        {"Currencies", Save::Currencies,
         std::string(
             R"({"datas":[{"key":"coin","amount":7},{"key":"gem","amount":42},{"key":"eventStar","amount":0}]})")},
        {"Equipments", Save::Equipments, std::string(R"({"datas":[]})")},
        {"Uniforms", Save::Uniforms, std::string(R"({"datas":["uniform_001"]})")},
        {"EquippedUniforms", Save::EquippedUniforms,
         std::string(R"({"datas":["uniform_001","uniform_001","uniform_001"]})")},
        {"LastCompletedStage", Save::LastCompletedStageKey, std::string("STAGE001002"), "cannot be built"},
        {"LastLoggedout", Save::LastLoggedoutDate, std::string("2026-06-14 09:30:00")},
        {"UnlockedCustomers", Save::UnlockedCustomers, std::string("gangster_ribbon")},
        {"Invitor", Save::Invitor, std::string("friend-key")},
        {"WanderingStoreItems", Save::WanderingStore::ItemDatas, std::string(R"({"datas":[]})")},
        {"WanderingStoreRefresh", Save::WanderingStore::LastRefreshDate, std::string("2026-06-14 09:00:00")},
        {"WanderingStoreRefreshButton", Save::WanderingStore::LastRefreshButtonDate,
         std::string("2026-06-14 09:05:00")},
        {"CoinAmount", InGame::CoinAmount, std::string("1.23a")},
        {"UpgradeIndexList", InGame::UpgradeIndexList, std::string(R"({"datas":[0,1,1]})")},
        {"PromotionKey", InGame::PromotionKey, std::string("PROMOTION_001")},
        {"PromotionEnd", InGame::GetPromotionEndDateKey("STAGE001001"), std::string("2026-06-20 00:00:00")},
        {"AriseEnd", Save::ArisePackage::GetEndDateTimeKey("ARISE_001"), std::string("2026-06-21 00:00:00")},
    };
    return families;
}

// The key names the case in test listings.
void PrintTo(const Family& family, std::ostream* out) {
    *out << family.key;
}

void Put(const std::string& key, const Good& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        engine::PlayerPrefs::SetInt(key, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        engine::PlayerPrefs::SetFloat(key, *f);
    } else {
        engine::PlayerPrefs::SetString(key, std::get<std::string>(value));
    }
}

// A data folder holding every family with its good value; a guest leaves out the account key, so that a game
// on broken server settings has no account to send requests for.
void SeedPlayer(const std::string& dataDir, bool guest = false) {
    ASSERT_TRUE(engine::PlayerPrefs::Open(dataDir));
    for (const Family& family : Families()) {
        if (!(guest && family.key == Const::Save::AuthKey)) {
            Put(family.key, family.good);
        }
    }
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    engine::PlayerPrefs::Close();
}

// ---- What can happen to one stored value.

struct Corruption {
    std::string name;
    // Writes the bad value through the store (a value of a kind the key never holds) or straight into the file.
    std::function<void(const std::string& dataDir, const std::string& key)> apply;
};

Corruption Through(std::string name, Good bad) {
    return {std::move(name), [bad](const std::string& dataDir, const std::string& key) {
                ASSERT_TRUE(engine::PlayerPrefs::Open(dataDir));
                engine::PlayerPrefs::DeleteKey(key);
                Put(key, bad);
                ASSERT_TRUE(engine::PlayerPrefs::Save());
                engine::PlayerPrefs::Close();
            }};
}

// kind and value as SQL: rows no build of ours writes.
Corruption Raw(std::string name, std::string kindSql, std::string valueSql) {
    return {std::move(name), [kindSql, valueSql](const std::string& dataDir, const std::string& key) {
                std::string quoted;
                for (char c : key) {
                    quoted += c == '\'' ? std::string("''") : std::string(1, c);
                }
                ASSERT_TRUE(
                    Exec(fs::path(dataDir) / "prefs.db", "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('" +
                                                             quoted + "', " + kindSql + ", " + valueSql + ")"));
            }};
}

std::vector<Corruption> CorruptionsOf(const Family& family) {
    const std::string garbage("\x00\xff\xfe{\"datas\":[{\x01\x7f\xc3\x28 \xed\xa0\x80", 20);
    std::vector<Corruption> list = {
        Raw("an unknown kind", "7", "'?'"),
        Raw("no value at all", "0", "NULL"),
        Raw("a blob where a number belongs", "0", "X'DEADBEEF'"),
    };
    if (std::holds_alternative<std::string>(family.good)) {
        const std::string& good = std::get<std::string>(family.good);
        list.push_back(Through("cut in half", good.substr(0, good.size() / 2)));
        list.push_back(Through("garbage bytes", garbage));
        list.push_back(Through("an int instead of text", 12345));
        list.push_back(Through("a float instead of text", 1.5f));
        list.push_back(Through("a hundred thousand open brackets", std::string(100000, '[')));
        list.push_back(Through("a list nested a hundred thousand deep",
                               R"({"datas":)" + std::string(100000, '[') + std::string(100000, ']') + "}"));
        list.push_back(Through("a date from the far future", std::string("9999-12-31 23:59:59")));
        list.push_back(Through("a date that is no date", std::string("2026-13-45 99:99:99")));
    } else if (std::holds_alternative<std::int32_t>(family.good)) {
        list.push_back(Through("text instead of an int", std::string("5")));
        list.push_back(Through("a float instead of an int", 2.5f));
        list.push_back(Through("the lowest int", std::numeric_limits<std::int32_t>::min()));
        list.push_back(Raw("an int beyond 32 bits", "0", "1099511627776"));
    } else {
        list.push_back(Through("not a number", std::numeric_limits<float>::quiet_NaN()));
        list.push_back(Through("infinity", std::numeric_limits<float>::infinity()));
        list.push_back(Through("negative", -5.0f));
        list.push_back(Through("the largest float", std::numeric_limits<float>::max()));
        list.push_back(Through("text instead of a float", std::string("30")));
        list.push_back(Through("an int instead of a float", 30));
    }
    return list;
}

class HostileValueTest : public ::testing::TestWithParam<Family> {};

TEST_P(HostileValueTest, TheGameStartsAndKeepsEveryOtherKey) {
    const Family& family = GetParam();
    testing_support::ContentCopy content;
    HoldOffline(content);
    // What a launch of an unharmed player writes on its own: those keys may change in every run.
    std::set<std::string> writtenByAnyRun;
    std::set<std::string> erasedByAnyRun;
    {
        testing_support::TempDir control("tindleby-hostile");
        SeedPlayer(control.String());
        const StoreRows before = ReadRows(control.String());
        const RunResult run = RunGame(control.String(), content.String());
        ASSERT_TRUE(run.started && run.tablesLoaded && run.failure.empty()) << run.failure;
        const StoreRows after = ReadRows(control.String());
        for (const auto& [key, row] : before) {
            if (!after.contains(key)) {
                erasedByAnyRun.insert(key);
            } else if (after.at(key) != row) {
                writtenByAnyRun.insert(key);
            }
        }
    }
    for (const Corruption& corruption : CorruptionsOf(family)) {
        SCOPED_TRACE(family.key + " holding " + corruption.name);
        testing_support::TempDir data("tindleby-hostile");
        SeedPlayer(data.String());
        corruption.apply(data.String(), family.key);
        const StoreRows before = ReadRows(data.String());
        ASSERT_TRUE(before.contains(family.key));

        const RunResult run = RunGame(data.String(), content.String());
        EXPECT_TRUE(run.started) << run.failure;
        EXPECT_TRUE(run.tablesLoaded) << "the game reached its main scene with its tables";
        if (family.refusal == nullptr || run.failure.empty()) {
            EXPECT_EQ(run.failure, "");
        } else {
            EXPECT_NE(run.failure.find(family.refusal), std::string::npos) << run.failure;
        }

        const StoreRows after = ReadRows(data.String());
        for (const auto& [key, row] : before) {
            if (key == family.key) {
                continue; // the bad value may be replaced: it is the one thing the player had lost already
            }
            if (!after.contains(key)) {
                EXPECT_TRUE(erasedByAnyRun.contains(key)) << "the run erased " << key;
            } else if (writtenByAnyRun.contains(key)) {
                EXPECT_EQ(after.at(key).kind, row.kind) << key << " changed its kind";
            } else {
                EXPECT_EQ(after.at(key), row) << key << " was written over";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKeyFamily, HostileValueTest, ::testing::ValuesIn(Families()),
                         [](const ::testing::TestParamInfo<Family>& param) { return std::string(param.param.name); });

// What a launch that reaches the main scene stores again whatever it found: the launch count, the logout stamp,
// the collections in their table order and the buff timers running down.
bool StoredByEveryStart(const std::string& key) {
    return key == Const::Save::LaunchCount || key == Const::Save::LastLoggedoutDate || key == Const::Save::Currencies ||
           key == Const::Save::Items || key.ends_with("CoolTime");
}

// ---- A damaged store file.

std::string GoodStoreBytes(const std::string& dataDir) {
    SeedPlayer(dataDir);
    // One file, without a WAL beside it, so the bytes below are the whole store.
    EXPECT_TRUE(Exec(fs::path(dataDir) / "prefs.db", "PRAGMA wal_checkpoint(TRUNCATE)"));
    return ReadBytes(fs::path(dataDir) / "prefs.db");
}

TEST(HostileStoreFileTest, ADamagedStoreIsKeptAsideAndTheGameStartsAfresh) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& good)> damage;
    };
    const Case cases[] = {
        {"garbage",
         [](const std::string&) { return std::string("this is not a database\n", 23) + std::string(5000, '\x5a'); }},
        {"cut in half", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"a zeroed header", [](const std::string& good) { return std::string(100, '\0') + good.substr(100); }},
        {"a page of garbage",
         [](const std::string& good) {
             std::string bad = good;
             for (std::size_t i = 4096; i < std::min<std::size_t>(bad.size(), 8192); ++i) {
                 bad[i] = static_cast<char>(i * 7);
             }
             return bad;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data("tindleby-hostile");
        const std::string good = GoodStoreBytes(data.String());
        ASSERT_GT(good.size(), 4096u);
        const std::string damaged = c.damage(good);
        fs::remove(data.Path() / "prefs.db-wal");
        fs::remove(data.Path() / "prefs.db-shm");
        WriteBytes(data.Path() / "prefs.db", damaged);

        testing_support::ContentCopy content;
        HoldOffline(content);
        const RunResult run = RunGame(data.String(), content.String());
        ASSERT_TRUE(run.started) << run.failure;
        EXPECT_TRUE(run.tablesLoaded);
        EXPECT_EQ(run.failure, "");
        // Whatever SQLite made of the file, the player's bytes are somewhere: in place (it still read as a store)
        // or kept aside, byte for byte.
        const fs::path aside = data.Path() / "prefs.db.corrupt-1";
        if (fs::exists(aside)) {
            EXPECT_EQ(ReadBytes(aside), damaged) << "the damaged store was not kept as it was";
        } else {
            const StoreRows rows = ReadRows(data.String());
            EXPECT_TRUE(rows.contains(Const::Save::Currencies)) << "the store was neither kept aside nor kept";
        }
    }
}

TEST(HostileStoreFileTest, AGarbageWalBesideAGoodStoreKeepsThePlayersKeys) {
    testing_support::TempDir data("tindleby-hostile");
    GoodStoreBytes(data.String());
    const StoreRows before = ReadRows(data.String());
    WriteBytes(data.Path() / "prefs.db-wal", std::string(10000, '\x37'));
    fs::remove(data.Path() / "prefs.db-shm");

    testing_support::ContentCopy content;
    HoldOffline(content);
    const RunResult run = RunGame(data.String(), content.String());
    ASSERT_TRUE(run.started) << run.failure;
    EXPECT_EQ(run.failure, "");
    const StoreRows after = ReadRows(data.String());
    for (const auto& [key, row] : before) {
        if (StoredByEveryStart(key)) {
            continue;
        }
        ASSERT_TRUE(after.contains(key)) << key << " was erased";
        EXPECT_EQ(after.at(key), row) << key << " was written over";
    }
}

// A store of another shape (another program's, a newer build's) is no damage: the game refuses to run on it,
// says so, and leaves it exactly as it was.
TEST(HostileStoreFileTest, AStoreOfAnotherShapeIsRefusedAndLeftAlone) {
    testing_support::TempDir data("tindleby-hostile");
    const fs::path file = data.Path() / "prefs.db";
    ASSERT_TRUE(Exec(file, "CREATE TABLE prefs(name TEXT, data BLOB, extra INTEGER)"));
    ASSERT_TRUE(Exec(file, "INSERT INTO prefs VALUES('LaunchCount', X'05', 1)"));
    const std::string bytes = ReadBytes(file);

    testing_support::ContentCopy content;
    HoldOffline(content);
    const RunResult run = RunGame(data.String(), content.String());
    EXPECT_FALSE(run.started);
    EXPECT_NE(run.failure.find("the player's data cannot be used"), std::string::npos) << run.failure;
    EXPECT_NE(run.failure.find("prefs.db"), std::string::npos) << run.failure;
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_FALSE(fs::exists(data.Path() / "prefs.db.corrupt-1"));
}

// ---- Missing and broken content.

struct ContentFile {
    const char* name;
    const char* path; // relative to the content folder
    // True: without it the game cannot do its job, and must say so naming the file. False: the game starts on
    // its defaults.
    bool required;
    const char* named; // what the refusal must name
};

void PrintTo(const ContentFile& file, std::ostream* out) {
    *out << file.path;
}

std::vector<ContentFile> ContentFiles() {
    std::vector<ContentFile> files = {
        {"CurrencyTable", "Tables/json/currencyInfo.json", true, "currencyInfo"},
        {"ShopManagementItemTable", "Tables/json/shopManagementItemInfo.json", true, "shopManagementItemInfo"},
        {"ItemTable", "Tables/json/itemInfo.json", true, "itemInfo"},
        {"ProductTable", "Tables/json/productInfo.json", true, "productInfo"},
        {"ChapterTable", "Tables/json/chapterInfo.json", true, "chapterInfo"},
        {"StageTable", "Tables/json/stageInfo.json", true, "stageInfo"},
        {"ShopUpgradeTable", "Tables/json/shopUpgradeInfo.json", true, "shopUpgradeInfo"},
        {"ConstTable", "Tables/json/constInfo.json", true, "constInfo"},
        {"AbilityTable", "Tables/json/abilityInfo.json", true, "abilityInfo"},
        {"GradeGroupTable", "Tables/json/gradeGroupInfo.json", true, "gradeGroupInfo"},
        {"EquipmentTable", "Tables/json/equipmentInfo.json", true, "equipmentInfo"},
        {"SpecialCustomerTable", "Tables/json/specialCustomerInfo.json", true, "specialCustomerInfo"},
        {"UniformTable", "Tables/json/uniformInfo.json", true, "uniformInfo"},
        {"SplashScene", "Scenes/Splash.json", true, "Splash"},
        {"MainScene", "Scenes/Main.json", true, "Main"},
        {"SplashTemplate", "Prefabs/Scenes/Splash.json", true, "Splash"},
        {"ContextTemplate", "Prefabs/Scenes/Context.json", true, "Main"},
        // The seeded player's stage: a broken layout ends the run naming it, with the player kept where they are.
        {"StageLayout", "Tables/stage/STAGE001002.json", true, "STAGE001002"},
        {"PlatformSettings", "Settings/Platform.json", false, ""},
        {"GameServerSettings", "Settings/GameServer.json", false, ""},
        {"EnglishTexts", "Localization/English.json", false, ""},
        {"Jingle", "Sounds/Jingle.wav", false, ""},
    };
    return files;
}

class HostileContentTest : public ::testing::TestWithParam<ContentFile> {};

TEST_P(HostileContentTest, TheGameStartsOrRefusesNamingTheFile) {
    const ContentFile& file = GetParam();
    struct Damage {
        const char* name;
        std::function<void(const testing_support::ContentCopy&, const std::string& good)> apply;
    };
    const Damage damages[] = {
        {"missing", [&](const testing_support::ContentCopy& copy, const std::string&) { copy.Remove(file.path); }},
        {"cut in half", [&](const testing_support::ContentCopy& copy,
                            const std::string& good) { copy.Write(file.path, good.substr(0, good.size() / 2)); }},
        {"garbage",
         [&](const testing_support::ContentCopy& copy, const std::string&) {
             copy.Write(file.path, std::string("\x7f\x00\xff{[\"\xc3\x28", 9) + std::string(300, '\x01'));
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(std::string(file.path) + " " + damage.name);
        testing_support::ContentCopy content;
        HoldOffline(content);
        const std::string good = ReadBytes(content.Path() / file.path);
        ASSERT_FALSE(good.empty());
        damage.apply(content, good);
        testing_support::TempDir data("tindleby-hostile");
        SeedPlayer(data.String(), true);
        const StoreRows before = ReadRows(data.String());

        const RunResult run = RunGame(data.String(), content.String());
        if (file.required) {
            EXPECT_FALSE(run.failure.empty()) << "a broken " << file.path << " went unnoticed";
            EXPECT_NE(run.failure.find(file.named), std::string::npos) << run.failure;
        } else {
            EXPECT_TRUE(run.started && run.tablesLoaded) << run.failure;
            EXPECT_EQ(run.failure, "");
        }
        // Broken content never costs the player anything: only the launch count and the logout stamp may change,
        // and on content that starts, what every start stores again.
        const StoreRows after = ReadRows(data.String());
        for (const auto& [key, row] : before) {
            const bool stampedByEveryLaunch = key == Const::Save::LaunchCount || key == Const::Save::LastLoggedoutDate;
            if (stampedByEveryLaunch || (run.tablesLoaded && StoredByEveryStart(key))) {
                continue;
            }
            ASSERT_TRUE(after.contains(key)) << key << " was erased";
            EXPECT_EQ(after.at(key), row) << key << " was written over";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryContentFile, HostileContentTest, ::testing::ValuesIn(ContentFiles()),
                         [](const ::testing::TestParamInfo<ContentFile>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
