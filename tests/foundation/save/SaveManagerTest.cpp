/*
 * Checks when SaveManager's writes reach the disk, how it stores sequences, and how it reads a
 * last-seen date that may be missing, unreadable or in the future. The disk tests run their writes
 * in a child process that exits without closing the store, then look at what the parent finds
 * after reopening it. The date tests depend on a manual clock that the fixture installs, so the
 * present moment is a fixed value.
 */
#include "foundation/save/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "engine/time/ManualClock.h"
#include "foundation/save/PlayerPrefsUtil.h"
#include "foundation/save/SaveStoreFixture.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <list>
#include <memory>
#include <ranges>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::DateTime;
using engine::TimeSpan;

class SaveManagerTest : public testing_support::SaveStoreFixture {
protected:
    void SetUp() override {
        // The base comes first because it prepares the store that the tests use.
        SaveStoreFixture::SetUp();
        // Now stands at noon on 4 May 2026, so the date cases can sit exactly on, or one second
        // past, the present.
        clock = std::make_shared<engine::ManualClock>(DateTime(2026, 5, 4, 12, 0, 0), TimeSpan::FromHours(9));
        engine::Clock::Set(clock);
    }

    std::shared_ptr<engine::ManualClock> clock;
};

// The unnamed namespace keeps this record apart from the type of the same name in the
// PlayerPrefsUtil tests, which has other members.
struct Counter {
    std::string key;
    std::int32_t count = 0;

    static const engine::FieldList<Counter>& Fields() {
        static const auto list = engine::FieldList<Counter>().Add("key", &Counter::key).Add("count", &Counter::count);
        return list;
    }
};

struct WriteCase {
    const char* name;
    // Runs in the child process, so nothing it changes in memory reaches the parent; only the
    // store on disk does.
    std::function<void()> write;
    std::string key;
    std::string storedText; // for text values; empty for ints and floats
};

// Each service write must reach the disk at once: the game can be killed at any moment on a phone.
TEST_F(SaveManagerTest, EveryWriteSurvivesAKilledProcess) {
    const std::vector<WriteCase> cases = {
        {"SetInt", [] { SaveManager::SetInt("LaunchCount", 7); }, "LaunchCount", ""},
        {"SetFloat", [] { SaveManager::SetFloat("coinBoosterCoolTime", 12.5f); }, "coinBoosterCoolTime", ""},
        {"SetString", [] { SaveManager::SetString("CoinAmount", "1.23a"); }, "CoinAmount", "1.23a"},
        {"SetBool", [] { SaveManager::SetBool("IsOnBGM", true); }, "IsOnBGM", ""},
        {"SetDateTime", [] { SaveManager::SetDateTime("LastLoggedoutDate", DateTime(2026, 5, 4, 11, 0, 0)); },
         "LastLoggedoutDate", "2026-05-04 11:00:00"},
        {"SetArray",
         [] {
             SaveManager::SetArray("UpgradeIndexList", std::vector<std::int32_t>{0, 2});
         },
         "UpgradeIndexList", R"({"datas":[0,2]})"},
        {"SetArray of a sequence",
         [] {
             // Takes a list instead of a vector, with 4 before 1 to show that the elements are not
             // sorted.
             SaveManager::SetArray("UpgradeIndexList", std::list<std::int32_t>{4, 1});
         },
         "UpgradeIndexList", R"({"datas":[4,1]})"},
        {"SetData",
         [] {
             SaveManager::SetData("Counter", Counter{"gem", 3});
         },
         "Counter", R"({"key":"gem","count":3})"},
    };
    for (const WriteCase& c : cases) {
        engine::PlayerPrefs::DeleteAll();
        // A deletion waits for a flush. Without this one, a value from an earlier case could still
        // be on disk and make the HasKey check pass.
        engine::PlayerPrefs::Save();
        // The child does not flush by itself, so a key found afterwards was flushed by the write
        // under test.
        RunInKilledProcess(c.write);
        EXPECT_TRUE(SaveManager::HasKey(c.key)) << c.name;
        if (!c.storedText.empty()) {
            EXPECT_EQ(SaveManager::GetString(c.key), c.storedText) << c.name;
        }
    }
    // Relies on SetData being the last case: every pass empties the store first, so only that
    // case's record is left here.
    EXPECT_EQ(SaveManager::GetData<Counter>("Counter").count, 3);
}

// Deletions and the thin layer's writes wait for the next flush, as the services expect.
TEST_F(SaveManagerTest, DeletionsAndUnflushedWritesDoNotSurviveAKilledProcess) {
    // These writes flush themselves, so both keys are on disk before the first child starts.
    SaveManager::SetInt("kept", 1);
    SaveManager::SetInt("other", 2);
    RunInKilledProcess([] {
        SaveManager::DeleteKey("kept");
        Utils::PlayerPrefsUtil::SetInt("unflushed", 3);
    });
    // The child's deletion was lost with it, so the key is back.
    EXPECT_TRUE(SaveManager::HasKey("kept"));
    EXPECT_FALSE(SaveManager::HasKey("unflushed"));

    RunInKilledProcess([] { SaveManager::DeleteAll(); });
    EXPECT_TRUE(SaveManager::HasKey("kept"));
    EXPECT_TRUE(SaveManager::HasKey("other"));

    // The next write carries the pending deletion with it.
    RunInKilledProcess([] {
        SaveManager::DeleteKey("kept");
        SaveManager::SetInt("other", 5);
    });
    // SetInt flushed the whole store, and with it the deletion made just before.
    EXPECT_FALSE(SaveManager::HasKey("kept"));
    EXPECT_EQ(SaveManager::GetInt("other"), 5);
}

TEST_F(SaveManagerTest, SequencesAreStoredAsTheArrayOfTheirElementsInOrder) {
    SaveManager::SetArray("vector", std::vector<std::string>{"b", "a", "c"});
    // The stored order is the order of iteration, so a set gives a, b, c however it was filled,
    // while the vector above keeps b, a, c.
    SaveManager::SetArray("set", std::set<std::string>{"b", "a", "c"});
    SaveManager::SetArray("view", std::vector<std::int32_t>{1, 2, 3, 4} | std::views::reverse);
    SaveManager::SetArray("empty", std::list<std::int32_t>{});
    EXPECT_EQ(SaveManager::GetString("vector"), R"({"datas":["b","a","c"]})");
    EXPECT_EQ(SaveManager::GetString("set"), R"({"datas":["a","b","c"]})");
    EXPECT_EQ(SaveManager::GetString("view"), R"({"datas":[4,3,2,1]})");
    EXPECT_EQ(SaveManager::GetString("empty"), R"({"datas":[]})");
}

struct LastDateCase {
    const char* name;
    std::function<void()> store;
    DateTime expected;
    // The text under the key after the read, which shows that a rejected date is replaced in the
    // store as well as in the result.
    std::string storedAfter;
};

// A date equal to now is accepted and one a single second later is not, so the limit is "not after
// now".
TEST_F(SaveManagerTest, LastDateTimeTakesTheDefaultForAMissingFutureOrUnreadableDate) {
    const std::string key = "LastLoggedoutDate";
    const DateTime now = engine::Clock::Now();
    // The cases mix offsets from now with dates written out in full, which agree only if the clock
    // stands here.
    ASSERT_EQ(now, DateTime(2026, 5, 4, 12, 0, 0));
    const DateTime fallback(2026, 5, 1, 8, 30, 0);
    const std::vector<LastDateCase> cases = {
        {"an hour ago", [&] { SaveManager::SetDateTime(key, now - TimeSpan::FromHours(1)); },
         DateTime(2026, 5, 4, 11, 0, 0), "2026-05-04 11:00:00"},
        {"now", [&] { SaveManager::SetDateTime(key, now); }, now, "2026-05-04 12:00:00"},
        {"an hour ahead", [&] { SaveManager::SetDateTime(key, now + TimeSpan::FromHours(1)); }, fallback,
         "2026-05-01 08:30:00"},
        {"a second ahead", [&] { SaveManager::SetDateTime(key, now + TimeSpan::FromSeconds(1)); }, fallback,
         "2026-05-01 08:30:00"},
        {"missing", [] {}, fallback, "2026-05-01 08:30:00"},
        {"unreadable", [&] { SaveManager::SetString(key, "soon"); }, fallback, "2026-05-01 08:30:00"},
        {"an int", [&] { SaveManager::SetInt(key, 5); }, fallback, "2026-05-01 08:30:00"},
    };
    for (const LastDateCase& c : cases) {
        SaveManager::DeleteAll();
        // The missing case writes nothing, so the read itself must put the fallback in the store.
        c.store();
        EXPECT_EQ(SaveManager::GetLastDateTime(key, fallback), c.expected) << c.name;
        EXPECT_EQ(SaveManager::GetString(key), c.storedAfter) << c.name;
    }
}

TEST_F(SaveManagerTest, LastDateTimeFallbackIsFlushed) {
    const DateTime fallback(2026, 5, 1, 8, 30, 0);
    // This future date is flushed at once, so the fallback found at the end can only have been
    // written by the child's read.
    SaveManager::SetDateTime("LastLoggedoutDate", engine::Clock::Now() + TimeSpan::FromDays(2));
    RunInKilledProcess([&] { SaveManager::GetLastDateTime("LastLoggedoutDate", fallback); });
    EXPECT_EQ(SaveManager::GetDateTime("LastLoggedoutDate"), fallback);
}

} // namespace
