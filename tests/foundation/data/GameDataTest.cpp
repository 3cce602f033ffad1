/*
 * Checks how JSON tables become typed rows and what lookups on them answer. LoaderRow declares how
 * its members bind; LoadData fills a static table from a file or from rows in memory, and Get,
 * HasValue, Last and All answer from the table loaded last. A load that fails throws
 * TableLoadError and leaves the earlier table in place. Since the table is static and outlives a
 * single load, the tests first load what they need or unload what is there.
 */
#include "foundation/data/GameData.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/time/DateTime.h"
#include "foundation/data/ClientDataLoader.h"
#include "foundation/data/OrvelContractResolver.h"
#include "foundation/data/ShopUpgradeType.h"
#include "foundation/data/TableLoadError.h"
#include "support/RuntimeFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Table {
namespace {

// A row with a member of every kind the binding rules treat differently.
struct LoaderRow : GameData<LoaderRow> {
    std::string key;
    std::int32_t count = 0;
    // These initial values are what a row keeps when the file gives null or leaves a member out,
    // so they show up in the expectations for plum.
    Dataset::ShopUpgradeType kind = Dataset::ShopUpgradeType::IncreaseEmployeeSpeed;
    std::vector<std::string> tags;
    engine::DateTime opened;

    // Gives the id that lookups search by, unless LoadData is handed a key function of its own.
    std::string GetKey() const { return key; }
    std::string Name() const { return "derived " + key; }

    // The list is built on the first call and shared by reference afterwards. The date needs a
    // custom entry because the file holds it as a day number, and name is listed as read-only
    // because it is computed and has no member to store into.
    static const engine::FieldList<LoaderRow>& Fields() {
        static const auto list = engine::FieldList<LoaderRow>()
                                     .Add("key", &LoaderRow::key)
                                     .Add("count", &LoaderRow::count)
                                     .Add("kind", &LoaderRow::kind)
                                     .Add("tags", &LoaderRow::tags)
                                     .Custom("opened", OrvelContractResolver::OADate(&LoaderRow::opened), nullptr)
                                     .ReadOnly("name", &LoaderRow::Name);
        return list;
    }
};

class GameDataTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // File names in these tests are bare: loaderRows means Tables/json/loaderRows.json below
        // this root.
        engine::Resources::SetContentRoot(std::filesystem::path(TINDLEBY_TEST_FIXTURES) / "tables");
    }
};

TEST_F(GameDataTest, RowsAreTheFirstArrayWhereverItSits) {
    // Bare, wrapped in an object (a later array is never read), and followed by text that is not JSON.
    for (const char* file : {"loaderRows", "loaderRowsWrapped", "loaderRowsTrailing"}) {
        SCOPED_TRACE(file);
        LoaderRow::LoadData(file);
        const std::vector<LoaderRow>& rows = LoaderRow::All();
        // Ends the test on a wrong count, because the lines below index three rows.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].key, "apple");
        EXPECT_EQ(rows[0].count, 3);
        EXPECT_EQ(rows[0].kind, Dataset::ShopUpgradeType::AddNewTable);
        EXPECT_EQ(rows[0].tags, (std::vector<std::string>{"red", "sweet"}));
        // Member names in other letter case bind; enumerations come as numbers too.
        EXPECT_EQ(rows[1].key, "pear");
        EXPECT_EQ(rows[1].count, 4);
        EXPECT_EQ(rows[1].kind, Dataset::ShopUpgradeType::DecreaseProductionTime);
        // The exact name wins over a case variant; a null keeps the empty value.
        EXPECT_EQ(rows[2].key, "plum");
        EXPECT_EQ(rows[2].kind, Dataset::ShopUpgradeType::IncreaseEmployeeSpeed);
        // The holder keeps the name exactly as it was passed, without folder or extension.
        EXPECT_EQ(LoaderRow::GetDataHolder()->Filename(), file);
    }
}

TEST_F(GameDataTest, DatesAreOleAutomationDayNumbersInLocalTime) {
    LoaderRow::LoadData("loaderRows");
    struct Case {
        const char* key;
        int year, month, day, hour, minute;
    };
    // 45000.5 as a number, "45000.25" as text, no date at all.
    for (const Case& c :
         std::vector<Case>{{"apple", 2023, 3, 15, 12, 0}, {"pear", 2023, 3, 15, 6, 0}, {"plum", 1, 1, 1, 0, 0}}) {
        SCOPED_TRACE(c.key);
        const engine::DateTime& opened = LoaderRow::Get(c.key)->opened;
        // Day 0 is 30 December 1899, so 45000 is 15 March 2023; the fraction is the part of the
        // day, .5 for 12:00 and .25 for 6:00. A row without a date keeps the default, the first
        // day of year 1.
        EXPECT_EQ(opened, engine::DateTime(c.year, c.month, c.day, c.hour, c.minute, 0));
    }
    EXPECT_EQ(LoaderRow::Get("apple")->opened.Kind(), engine::DateTimeKind::Local);
}

// A value for a read-only member is skipped without an error, so a table may carry it.
TEST_F(GameDataTest, ReadOnlyMembersNeverBind) {
    LoaderRow::LoadData("loaderRows");
    // The file writes "name": "ignored" for apple.
    EXPECT_EQ(LoaderRow::Get("apple")->Name(), "derived apple");
}

TEST_F(GameDataTest, LookupsByIdAndTheirLogLines) {
    LoaderRow::LoadData("loaderRows");
    // Opened after the load, so it counts only what the lookups log.
    engine::LogCapture capture;
    ASSERT_NE(LoaderRow::Get("pear"), nullptr);
    EXPECT_EQ(LoaderRow::Get("pear")->count, 4);
    EXPECT_TRUE(LoaderRow::HasValue("plum"));
    // HasValue misses without a log line, while Get logs an error for a text id it cannot find.
    // Use HasValue where a missing row is expected.
    EXPECT_FALSE(LoaderRow::HasValue("fig"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);

    EXPECT_EQ(LoaderRow::Get("fig"), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "fig is not exist in loaderRows table."));
    // Last follows the order of the rows in the file.
    EXPECT_EQ(LoaderRow::Last()->key, "plum");
}

TEST_F(GameDataTest, IntegerIdsAreTheirDecimalText) {
    LoaderRow::LoadData("loaderIntegerKeys");
    engine::LogCapture capture;
    ASSERT_NE(LoaderRow::Get(3), nullptr);
    EXPECT_EQ(LoaderRow::Get(3)->count, 30);
    // This id does not fit in 32 bits, so it must pass through as a 64-bit integer without being
    // cut.
    EXPECT_EQ(LoaderRow::Get(std::int64_t{12345678901})->count, 40);
    // Unlike a text id, a missing integer id gives null without an error line, as the count below
    // confirms.
    EXPECT_EQ(LoaderRow::Get(2), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
}

TEST_F(GameDataTest, EmptyAndUnloadedTablesAnswerEveryLookupAsMissing) {
    for (const char* file : {"loaderNoArray", "loaderEmpty", "loaderBlank", "loaderCutShort", ""}) {
        SCOPED_TRACE(file);
        // Clears the rows of the round before; for the empty name no load follows, which tests a
        // table that was never filled.
        LoaderRow::Unload();
        if (*file != '\0') {
            // These files have no usable rows, yet they load as an empty table and do not throw.
            LoaderRow::LoadData(file);
        }
        // A new capture for each round, so every kind of empty table must log its own error.
        engine::LogCapture capture;
        EXPECT_TRUE(LoaderRow::All().empty());
        EXPECT_EQ(LoaderRow::Get("apple"), nullptr);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "apple is not exist in"));
        EXPECT_EQ(LoaderRow::Get(1), nullptr);
        EXPECT_FALSE(LoaderRow::HasValue("apple"));
        EXPECT_EQ(LoaderRow::Last(), nullptr);
    }
}

TEST_F(GameDataTest, BadFilesStopTheLoadNamingFileAndPlace) {
    LoaderRow::LoadData("loaderRows");
    // Kept to compare addresses later: the same pointer after a failed load shows that the table
    // was not rebuilt.
    const LoaderRow* apple = LoaderRow::Get("apple");
    struct Case {
        const char* file;
        std::vector<std::string> messageParts;
    };
    const std::vector<Case> cases{
        {"loaderDuplicate", {"Data id apple in type LoaderRow duplicated!"}},
        {"loaderMalformed", {"Tables/json/loaderMalformed", "line 3"}},
        {"loaderBadValue", {"Tables/json/loaderBadValue", "row 1", "pear", "count"}},
        {"loaderBadEnum", {"Tables/json/loaderBadEnum", "kind", "addNewTable"}},
        {"loaderBadDate", {"Tables/json/loaderBadDate", "opened", "OLE Automation date"}},
        {"loaderMissing", {"Tables/json/loaderMissing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            LoaderRow::LoadData(c.file);
            // Reached only when the load returns normally. Any exception other than TableLoadError
            // is not caught here and fails the test too.
            ADD_FAILURE() << "loaded";
        } catch (const TableLoadError& error) {
            for (const std::string& part : c.messageParts) {
                // Each part may stand anywhere in the message, so the wording around it can change
                // as long as file, row, key and member are still named where listed.
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
            }
        }
        // The table loaded before stays, and so do the rows handed out from it.
        EXPECT_EQ(LoaderRow::Get("apple"), apple);
        // The file name is unchanged as well, so rows and name are replaced together and only
        // after a load succeeds.
        EXPECT_EQ(LoaderRow::GetDataHolder()->Filename(), "loaderRows");
    }
}

// The table fuzzer reads texts through Parse: it must be the loader a file goes through, faults and all, or the
// fuzzing proves nothing about the start-up.
TEST_F(GameDataTest, ParsingATextReadsItAsLoadingItsFileDoes) {
    for (const char* file : {"loaderRows", "loaderRowsWrapped", "loaderRowsTrailing"}) {
        SCOPED_TRACE(file);
        const std::string text = engine::Resources::ReadText(std::filesystem::path(TINDLEBY_TEST_FIXTURES) / "tables" /
                                                             "Tables" / "json" / (std::string(file) + ".json"))
                                     .value_or("");
        const std::vector<LoaderRow> parsed = ClientDataLoader::Parse<LoaderRow>(text, file);
        const std::vector<LoaderRow> loaded = ClientDataLoader::Load<LoaderRow>(file);
        // Equal sizes are required before the loop, which uses one index for both lists.
        ASSERT_EQ(parsed.size(), loaded.size());
        for (std::size_t i = 0; i < parsed.size(); ++i) {
            EXPECT_EQ(parsed[i].key, loaded[i].key);
            EXPECT_EQ(parsed[i].count, loaded[i].count);
            EXPECT_EQ(parsed[i].kind, loaded[i].kind);
            EXPECT_EQ(parsed[i].tags, loaded[i].tags);
        }
    }
    try {
        // The word cannot become an integer, so binding fails. The error carries the name given to
        // Parse in place of a file, the row counted from 0 and the row's key.
        ClientDataLoader::Parse<LoaderRow>(R"([{"key":"pear","count":"many"}])", "fuzzed text");
        ADD_FAILURE() << "parsed";
    } catch (const TableLoadError& error) {
        EXPECT_NE(std::string(error.what()).find("fuzzed text: row 0 (key \"pear\")"), std::string::npos)
            << error.what();
    }
}

TEST_F(GameDataTest, RowsHandedOutSurviveAReload) {
    LoaderRow::LoadData("loaderRows");
    // Callers may keep such pointers: a later load and even an unload leave the old row readable,
    // though lookups no longer find it.
    const LoaderRow* pear = LoaderRow::Get("pear");
    LoaderRow::LoadData("loaderIntegerKeys");
    LoaderRow::Unload();
    EXPECT_EQ(pear->key, "pear");
    EXPECT_FALSE(LoaderRow::HasValue("pear"));
}

TEST_F(GameDataTest, RowsFromMemoryTakeTheGivenIds) {
    std::vector<LoaderRow> rows(2);
    rows[0].key = "a";
    rows[0].count = 7;
    rows[1].key = "b";
    rows[1].count = 7;
    // The key function replaces GetKey: a with count 7 is stored as a7, and the plain a is then
    // unknown.
    LoaderRow::LoadData(rows, [](const LoaderRow& row) { return row.key + std::to_string(row.count); });
    EXPECT_TRUE(LoaderRow::HasValue("a7"));
    EXPECT_FALSE(LoaderRow::HasValue("a"));
    // Rows from memory have no file, so the holder's name is empty.
    EXPECT_TRUE(LoaderRow::GetDataHolder()->Filename().empty());

    // Both rows have count 7, so both get the id 7, and duplicates are refused here just as in a
    // file.
    EXPECT_THROW(LoaderRow::LoadData(rows, [](const LoaderRow& row) { return std::to_string(row.count); }),
                 TableLoadError);
}

} // namespace
} // namespace Table
