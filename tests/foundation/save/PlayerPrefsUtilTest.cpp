/*
 * Checks how PlayerPrefsUtil puts typed values into the preference store and gets them back: bools
 * as ints, arrays and objects as JSON text, dates as text in one fixed pattern. Most tests walk a
 * table of cases, emptying the store, planting a raw value and reading it with the typed getter.
 * The plain string getter shows the exact stored text. Where an error is expected, a LogCapture is
 * opened just before the read and searched for the quoted key.
 */
#include "foundation/save/PlayerPrefsUtil.h"

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/text/CultureInfo.h"
#include "engine/time/DateTime.h"
#include "foundation/save/SaveStoreFixture.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Utils::PlayerPrefsUtil;

// A stored record of the kind the services keep in arrays and objects.
struct Counter {
    std::string key;
    std::int32_t count = 0;
    float rate = 0.0f;

    // Compares rate exactly, so a record read back passes only if its float survived the JSON text
    // without loss.
    bool operator==(const Counter&) const = default;

    // These names become the JSON member names, and the order of the Add calls is the order of the
    // members in the stored text.
    static const engine::FieldList<Counter>& Fields() {
        static const auto list = engine::FieldList<Counter>()
                                     .Add("key", &Counter::key)
                                     .Add("count", &Counter::count)
                                     .Add("rate", &Counter::rate);
        return list;
    }
};

class PlayerPrefsUtilTest : public testing_support::SaveStoreFixture {};

struct BoolCase {
    const char* name;
    std::function<void()> store; // what the key holds; empty for a missing key
    // Opposite to `expected` whenever the key holds something, so a getter that merely fell back
    // to the default would fail the case.
    bool defaultValue;
    bool expected;
};

// The default serves a missing key only. A value that is present but is not the int 1, such as 2,
// -1, the text "1" or the float 1, reads as false even though the default is true.
TEST_F(PlayerPrefsUtilTest, BoolReadsTrueOnlyForAStoredOne) {
    const std::string key = "flag";
    const std::vector<BoolCase> cases = {
        {"missing, default true", {}, true, true},
        {"missing, default false", {}, false, false},
        {"int 1", [&] { PlayerPrefsUtil::SetInt(key, 1); }, false, true},
        {"int 0", [&] { PlayerPrefsUtil::SetInt(key, 0); }, true, false},
        {"int 2", [&] { PlayerPrefsUtil::SetInt(key, 2); }, true, false},
        {"int -1", [&] { PlayerPrefsUtil::SetInt(key, -1); }, true, false},
        {"text 1", [&] { PlayerPrefsUtil::SetString(key, "1"); }, true, false},
        {"float 1", [&] { PlayerPrefsUtil::SetFloat(key, 1.0f); }, true, false},
        {"SetBool true", [&] { PlayerPrefsUtil::SetBool(key, true); }, false, true},
        {"SetBool false", [&] { PlayerPrefsUtil::SetBool(key, false); }, true, false},
    };
    for (const BoolCase& c : cases) {
        // The store outlives a case, so it is emptied to keep each result independent of the
        // table's order.
        PlayerPrefsUtil::DeleteAll();
        // Calling an empty std::function throws, so the missing-key cases skip the write.
        if (c.store) {
            c.store();
        }
        EXPECT_EQ(PlayerPrefsUtil::GetBool(key, c.defaultValue), c.expected) << c.name;
    }
}

TEST_F(PlayerPrefsUtilTest, BoolIsStoredAsTheIntOneOrZero) {
    PlayerPrefsUtil::SetBool("on", true);
    PlayerPrefsUtil::SetBool("off", false);
    // The default -5 is neither 1 nor 0, so a missing key cannot pass as a stored flag.
    EXPECT_EQ(PlayerPrefsUtil::GetInt("on", -5), 1);
    EXPECT_EQ(PlayerPrefsUtil::GetInt("off", -5), 0);
}

struct ArrayReadCase {
    const char* name;
    std::optional<std::string> stored; // none: the key is missing
    // nullopt stands for "no array could be read", an engaged empty vector for "an array with no
    // elements was stored".
    std::optional<std::vector<std::int32_t>> expected;
};

// One bad element spoils the whole array: 2147483648 is one past the largest int32, and the read
// gives nullopt instead of a wrapped or shortened list.
TEST_F(PlayerPrefsUtilTest, ArrayReadsTellNoArrayFromAnEmptyOne) {
    const std::vector<ArrayReadCase> cases = {
        {"missing", std::nullopt, std::nullopt},
        {"empty text", "", std::nullopt},
        {"spaces", "   ", std::nullopt},
        {"white space", " \t\r\n", std::nullopt},
        {"empty array", R"({"datas":[]})", std::vector<std::int32_t>{}},
        {"values", R"({"datas":[0,2,3]})", std::vector<std::int32_t>{0, 2, 3}},
        {"spaced JSON", R"( { "datas" : [ 7 ] } )", std::vector<std::int32_t>{7}},
        {"not JSON", R"({"datas":[0,)", std::nullopt},
        {"wrong element kind", R"({"datas":["a"]})", std::nullopt},
        {"element out of int range", R"({"datas":[2147483648]})", std::nullopt},
        {"datas not an array", R"({"datas":3})", std::nullopt},
        {"JSON array, not the wrapper", "[1,2]", std::nullopt},
    };
    for (const ArrayReadCase& c : cases) {
        PlayerPrefsUtil::DeleteAll();
        if (c.stored) {
            PlayerPrefsUtil::SetString("list", *c.stored);
        }
        // Compares optionals, in which nullopt and an empty vector differ.
        EXPECT_EQ(PlayerPrefsUtil::GetArray<std::int32_t>("list"), c.expected) << c.name;
    }
}

TEST_F(PlayerPrefsUtilTest, ArrayOfAnotherKindOfValueIsNoArray) {
    PlayerPrefsUtil::SetInt("list", 3);
    EXPECT_EQ(PlayerPrefsUtil::GetArray<std::int32_t>("list"), std::nullopt);
}

TEST_F(PlayerPrefsUtilTest, ArraysAreStoredInTheWrapperForm) {
    PlayerPrefsUtil::SetArray("ints", std::vector<std::int32_t>{0, 2, 3});
    PlayerPrefsUtil::SetArray("none", std::vector<std::int32_t>{});
    // 0.1f must come out as 0.1 and not as the longer decimal of its binary value, so the stored
    // text stays short and still reads back to the same float.
    PlayerPrefsUtil::SetArray("records", std::vector<Counter>{{"gem", 3, 0.5f}, {"coin", -1, 0.1f}});
    EXPECT_EQ(PlayerPrefsUtil::GetString("ints"), R"({"datas":[0,2,3]})");
    EXPECT_EQ(PlayerPrefsUtil::GetString("none"), R"({"datas":[]})");
    EXPECT_EQ(PlayerPrefsUtil::GetString("records"),
              R"({"datas":[{"key":"gem","count":3,"rate":0.5},{"key":"coin","count":-1,"rate":0.1}]})");

    EXPECT_EQ(PlayerPrefsUtil::GetArray<std::int32_t>("none"), std::vector<std::int32_t>{});
    EXPECT_EQ(PlayerPrefsUtil::GetArray<Counter>("records"),
              (std::vector<Counter>{{"gem", 3, 0.5f}, {"coin", -1, 0.1f}}));
}

// The count is text where an int belongs, so the read fails. It must report the key and leave the
// stored text alone, so a failed read does not destroy the data.
TEST_F(PlayerPrefsUtilTest, UnreadableArrayIsLoggedAndKeptAsStored) {
    const std::string broken = R"({"datas":[{"key":"gem","count":"three"}]})";
    PlayerPrefsUtil::SetString("records", broken);
    engine::LogCapture capture;
    EXPECT_EQ(PlayerPrefsUtil::GetArray<Counter>("records"), std::nullopt);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "'records'"));
    EXPECT_EQ(PlayerPrefsUtil::GetString("records"), broken);
}

struct DataReadCase {
    const char* name;
    std::optional<std::string> stored;
    Counter expected;
    bool logged;
};

// Unlike an array read, an object read has no "none" result: a missing, blank or unreadable value
// gives a default Counter. Only the log tells them apart, since missing and blank are quiet and
// unreadable text is an error.
TEST_F(PlayerPrefsUtilTest, ObjectReads) {
    const std::vector<DataReadCase> cases = {
        {"missing", std::nullopt, {}, false},
        {"empty text", "", {}, false},
        {"spaces", "  ", {}, false},
        {"whole", R"({"key":"gem","count":4,"rate":0.25})", {"gem", 4, 0.25f}, false},
        {"members left out keep defaults", R"({"count":4})", {"", 4, 0.0f}, false},
        {"unknown members ignored", R"({"key":"a","extra":[1]})", {"a", 0, 0.0f}, false},
        {"not JSON", "{key:gem}", {}, true},
        {"wrong member kind", R"({"key":5})", {}, true},
        {"not an object", "[]", {}, true},
    };
    for (const DataReadCase& c : cases) {
        PlayerPrefsUtil::DeleteAll();
        if (c.stored) {
            PlayerPrefsUtil::SetString("data", *c.stored);
        }
        // Made anew in each pass and after the write, so that only this read's messages decide the
        // case.
        engine::LogCapture capture;
        EXPECT_EQ(PlayerPrefsUtil::GetData<Counter>("data"), c.expected) << c.name;
        EXPECT_EQ(capture.Contains(engine::LogLevel::Error, "'data'"), c.logged) << c.name;
    }
}

TEST_F(PlayerPrefsUtilTest, ObjectsAreStoredInTheCompactJsonUtilityForm) {
    PlayerPrefsUtil::SetData("data", Counter{"gem", 4, 0.1f});
    EXPECT_EQ(PlayerPrefsUtil::GetString("data"), R"({"key":"gem","count":4,"rate":0.1})");
    EXPECT_EQ(PlayerPrefsUtil::GetData<Counter>("data"), (Counter{"gem", 4, 0.1f}));
}

TEST_F(PlayerPrefsUtilTest, DatesAreStoredInTheFixedPatternToTheSecond) {
    // The 750 milliseconds are cut off, not rounded up to 07:05:01, so a date read back can be
    // slightly earlier than the one written.
    PlayerPrefsUtil::SetDateTime("date", engine::DateTime(2025, 3, 9, 7, 5, 0, 750));
    EXPECT_EQ(PlayerPrefsUtil::GetString("date"), "2025-03-09 07:05:00");
    EXPECT_EQ(PlayerPrefsUtil::GetDateTime("date"), engine::DateTime(2025, 3, 9, 7, 5, 0));

    PlayerPrefsUtil::SetDateTime("late", engine::DateTime(2026, 12, 31, 23, 59, 59));
    EXPECT_EQ(PlayerPrefsUtil::GetString("late"), "2026-12-31 23:59:59");
}

// A player who changes the device language must not lose every stored date.
TEST_F(PlayerPrefsUtilTest, DatesSurviveAChangeOfDeviceLanguage) {
    // Runs all sixteen pairs of writing and reading culture, since a pattern that followed the
    // current culture could still work while both were the same.
    for (const char* writer : {"de-DE", "fr-FR", "ko-KR", "en-US"}) {
        for (const char* reader : {"", "ko-KR", "de-DE", "en-US"}) {
            engine::CultureInfo::SetCurrent(*engine::CultureInfo::Get(writer));
            // 19:05 would expose a 12-hour clock, and day 9 of month 3 would expose a swapped day
            // and month.
            PlayerPrefsUtil::SetDateTime("date", engine::DateTime(2025, 3, 9, 19, 5, 0));
            EXPECT_EQ(PlayerPrefsUtil::GetString("date"), "2025-03-09 19:05:00") << writer;
            engine::CultureInfo::SetCurrent(*engine::CultureInfo::Get(reader));
            EXPECT_EQ(PlayerPrefsUtil::GetDateTime("date"), engine::DateTime(2025, 3, 9, 19, 5, 0))
                << writer << " then " << reader;
        }
    }
}

// A missing date is logged as an error too, unlike a missing object. Near misses such as a date
// without a time, or one extra letter at the end, are refused whole.
TEST_F(PlayerPrefsUtilTest, DateReadsOfAnythingButTheStoredFormAreNoneAndLogged) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"missing", [] {}},
        {"empty", [] { PlayerPrefsUtil::SetString("date", ""); }},
        {"garbage", [] { PlayerPrefsUtil::SetString("date", "yesterday"); }},
        {"date only", [] { PlayerPrefsUtil::SetString("date", "2025-03-09"); }},
        {"ISO T", [] { PlayerPrefsUtil::SetString("date", "2025-03-09T07:05:00"); }},
        {"US general form", [] { PlayerPrefsUtil::SetString("date", "03/09/2025 07:05:00"); }},
        {"month 13", [] { PlayerPrefsUtil::SetString("date", "2025-13-09 07:05:00"); }},
        {"trailing text", [] { PlayerPrefsUtil::SetString("date", "2025-03-09 07:05:00x"); }},
        {"an int", [] { PlayerPrefsUtil::SetInt("date", 20250309); }},
    };
    for (const auto& [name, store] : cases) {
        PlayerPrefsUtil::DeleteAll();
        // Called without a check, because the missing case holds a lambda that does nothing and
        // not an empty function.
        store();
        engine::LogCapture capture;
        EXPECT_EQ(PlayerPrefsUtil::GetDateTime("date"), std::nullopt) << name;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "'date'")) << name;
    }
}

} // namespace
