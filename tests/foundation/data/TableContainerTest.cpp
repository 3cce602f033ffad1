/*
 * Drives the table loader from the list of files to the rows it fills. Initialize goes through the
 * entries in order, loads each table that has its rows built, and stops at the first fault,
 * keeping a text that Fault() returns. Row classes are then asked through static calls such as Get
 * and HasValue, so loaded tables are shared state and not owned by a test. For that reason the
 * tests choose a fixture folder before loading, and call Unload where an earlier load would hide
 * the result.
 */
#include "foundation/data/TableContainer.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "foundation/data/AbilityInfoGameData.h"
#include "foundation/data/ChapterInfoGameData.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/CurrencyInfoGameData.h"
#include "foundation/data/EquipmentInfoGameData.h"
#include "foundation/data/GradeGroupInfoGameData.h"
#include "foundation/data/ProductInfoGameData.h"
#include "foundation/data/ShopUpgradeInfoGameData.h"
#include "foundation/data/SpecialCustomerInfoGameData.h"
#include "foundation/data/StageInfoGameData.h"
#include "support/RuntimeFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Table {
namespace {

namespace fs = std::filesystem;

// A row class that forgot its loader: GameData is not its base.
struct NoLoaderRow {
    // Entry<NoLoaderRow> has to compile all the same: the lack of a loader is reported when the
    // table is loaded, not when the program is built.
    std::string key;
};

// Starts each test with the content root on the good tables but loads none of them; a test that
// needs rows calls Initialize itself.
class TableContainerTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        UseFixture("tables");
    }
    // Only moves the content root and loads nothing, so a test that switches folders has to start
    // the load afterwards.
    static void UseFixture(const char* folder) {
        engine::Resources::SetContentRoot(fs::path(TINDLEBY_TEST_FIXTURES) / folder);
    }
};

// Order counts as well as content, because a fault leaves the tables after it unloaded. A new
// table needs its place in this list.
TEST_F(TableContainerTest, ListsTheTwentyTwoTablesInLoadOrder) {
    const std::vector<std::string> expected{"currencyInfo",
                                            "shopManagementItemInfo",
                                            "itemInfo",
                                            "productInfo",
                                            "chapterInfo",
                                            "stageInfo",
                                            "shopUpgradeInfo",
                                            "constInfo",
                                            "storeInfo",
                                            "rewardPoolGroupInfo",
                                            "abilityInfo",
                                            "gradeGroupInfo",
                                            "equipmentInfo",
                                            "specialCustomerInfo",
                                            "customWeightPoolInfo",
                                            "wanderingStoreInfo",
                                            "attendanceInfo",
                                            "inviteFriendInfo",
                                            "tutorialInfo",
                                            "ariseInfo",
                                            "uniformInfo",
                                            "eventInfo"};
    std::vector<std::string> files;
    for (const TableContainer::ClientDataFile& file : TableContainer::ClientDataFiles()) {
        // Only the file names are compared; whether an entry can really load its rows is left to
        // the tests below.
        files.push_back(file.fileName);
    }
    EXPECT_EQ(files, expected);
}

// Thirteen of the twenty-two entries are loaded here. The expected lines appear only if the tables
// were not loaded before, so the test relies on starting from an unloaded state.
TEST_F(TableContainerTest, InitializeLoadsEveryBuiltTableOnce) {
    engine::LogCapture capture;
    ASSERT_TRUE(TableContainer::This().Initialize());
    EXPECT_TRUE(TableContainer::IsInitialized());

    // One line per built table, in load order; the entries still waiting for their rows are passed over (their
    // files are not in the fixture).
    std::vector<std::string> loaded;
    for (const engine::LogLine& line : capture.Lines()) {
        // Only the level is filtered, so any further Info line written during Initialize would
        // also break the exact comparison below.
        if (line.level == engine::LogLevel::Info) {
            loaded.push_back(line.message);
        }
    }
    EXPECT_EQ(loaded, (std::vector<std::string>{
                          "CurrencyInfoGameData table is loaded.", "ShopManagementItemInfoGameData table is loaded.",
                          "ItemInfoGameData table is loaded.", "ProductInfoGameData table is loaded.",
                          "ChapterInfoGameData table is loaded.", "StageInfoGameData table is loaded.",
                          "ShopUpgradeInfoGameData table is loaded.", "ConstInfoGameData table is loaded.",
                          "AbilityInfoGameData table is loaded.", "GradeGroupInfoGameData table is loaded.",
                          "EquipmentInfoGameData table is loaded.", "SpecialCustomerInfoGameData table is loaded.",
                          "UniformInfoGameData table is loaded."}));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);

    capture.Clear();
    // Taken before the second Initialize. The same pointer afterwards, together with an empty log,
    // shows that the rows were not rebuilt and that pointers held by callers stay good.
    const Dataset::StageInfoGameData* first = Dataset::StageInfoGameData::Get("STAGE001001");
    EXPECT_TRUE(TableContainer::This().Initialize());
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(Dataset::StageInfoGameData::Get("STAGE001001"), first);
}

// An id may stand in the JSON as a number or as a member name, but in the loaded table it is known
// by the name alone. Otherwise a text lookup would depend on how the file happened to be written.
TEST_F(TableContainerTest, EnumerationIdsAreMemberNamesHoweverTheFileWroteThem) {
    ASSERT_TRUE(TableContainer::This().Initialize());
    using Dataset::ShopUpgradeInfoGameData;
    using Dataset::ShopUpgradeType;
    // The file writes AddNewEmployee as the number 1 and the others by name.
    for (const ShopUpgradeType type : {ShopUpgradeType::AddNewEmployee, ShopUpgradeType::IncreaseProductPrice}) {
        const ShopUpgradeInfoGameData* row = ShopUpgradeInfoGameData::Get(type);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->key, type);
    }
    // The string form of HasValue takes the member name. "1" is what the file holds for this row,
    // and it must still not be found.
    EXPECT_TRUE(ShopUpgradeInfoGameData::HasValue("AddNewEmployee"));
    EXPECT_FALSE(ShopUpgradeInfoGameData::HasValue("1"));

    // The ability file writes INCREASE_PAYMENT as 19; the special customers name theirs both ways.
    EXPECT_NE(Dataset::AbilityInfoGameData::Get(Dataset::AbilityType::INCREASE_PAYMENT), nullptr);
    using Dataset::SpecialCustomerInfoGameData;
    EXPECT_EQ(SpecialCustomerInfoGameData::Get("special_002")->abilityType,
              Dataset::AbilityType::CUSTOMER_INCREASE_ORDER_COUNT_RATE);
    // AbilityInfo() goes from the customer's abilityType to the row in the ability table, so this
    // also checks that the ids of two separately loaded tables meet.
    const Dataset::AbilityInfoGameData* ability = SpecialCustomerInfoGameData::Get("special_001")->AbilityInfo();
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->key, Dataset::AbilityType::CUSTOMER_INCREASE_PRICE_RATE);

    // The grade file writes Rare as 2; equipment reward keys and pieces look it up by name.
    EXPECT_TRUE(Dataset::GradeGroupInfoGameData::HasValue("Rare"));
    EXPECT_FALSE(Dataset::GradeGroupInfoGameData::HasValue("2"));
    // The same row is reached by enumeration value here and by its name above.
    ASSERT_NE(Dataset::GradeGroupInfoGameData::Get(Dataset::EquipmentGrade::Rare), nullptr);
    EXPECT_EQ(Dataset::EquipmentInfoGameData::Get("apron01")->partType, Dataset::EquipmentPart::Body);
}

// Follows one failed load and one good load in the same process, which shows what a fault leaves
// behind and that it does not block a retry.
TEST_F(TableContainerTest, AFaultyTableStopsTheLoadAndInitializeTriesAgainLater) {
    UseFixture("tables-broken");
    engine::LogCapture capture;
    EXPECT_FALSE(TableContainer::This().Initialize());
    EXPECT_FALSE(TableContainer::IsInitialized());
    // Two facts are looked for in the log: which id was doubled in which row type, and which table
    // entry the load stopped at.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Data id coffee in type ProductInfoGameData duplicated!"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"productInfo\""));
    // The host ends the run with this text, so it must name the table and the fault.
    const std::string fault = TableContainer::This().Fault();
    EXPECT_NE(fault.find("\"productInfo\""), std::string::npos) << fault;
    EXPECT_NE(fault.find("coffee in type ProductInfoGameData duplicated"), std::string::npos) << fault;
    // Tables before the faulty one are loaded, later ones are not.
    EXPECT_TRUE(Dataset::CurrencyInfoGameData::HasValue("coin"));
    // The faulty table must not count as loaded with the rows read before the duplicate. stageInfo
    // stands two places after productInfo in the load order, so it is not reached.
    EXPECT_FALSE(Dataset::ProductInfoGameData::IsLoaded());
    EXPECT_FALSE(Dataset::StageInfoGameData::IsLoaded());

    UseFixture("tables");
    // Initialize does its work again because the failed run left IsInitialized false. currencyInfo
    // was already loaded by then, and loading it a second time must not be taken for duplicate
    // ids.
    EXPECT_TRUE(TableContainer::This().Initialize());
    EXPECT_TRUE(Dataset::ProductInfoGameData::HasValue("coffee"));
    EXPECT_EQ(TableContainer::This().Fault(), "") << "a load that worked leaves no fault behind";
}

// Both cases put the bad entry between two good ones. The table before it must be loaded and the
// one after it must not, which proves that the load stops there instead of skipping the entry.
TEST_F(TableContainerTest, AMissingFileOrLoaderStopsTheLoadWithItsName) {
    struct Case {
        const char* name;
        std::vector<TableContainer::ClientDataFile> files;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"no loader",
                     {TableContainer::Entry<Dataset::CurrencyInfoGameData>("currencyInfo"),
                      TableContainer::Entry<NoLoaderRow>("noLoader"),
                      TableContainer::Entry<Dataset::ProductInfoGameData>("productInfo")},
                     "Can't find NoLoaderRow::LoadData(string)."});
    // The row class has a loader this time, but no such file exists in the fixture; the message
    // must give the path that was tried.
    cases.push_back({"no file",
                     {TableContainer::Entry<Dataset::CurrencyInfoGameData>("currencyInfo"),
                      TableContainer::Entry<Dataset::ConstInfoGameData>("missingConstInfo"),
                      TableContainer::Entry<Dataset::ProductInfoGameData>("productInfo")},
                     "Tables/json/missingConstInfo"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables outlive a case, so without this the currency table of the first case would
        // still be loaded when the second begins.
        TableContainer::This().Unload();
        engine::LogCapture capture;
        // Load takes the entries as an argument, which lets the test use its own short lists in
        // place of ClientDataFiles().
        EXPECT_FALSE(TableContainer::Load(c.files));
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, c.message));
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "CurrencyInfoGameData table is loaded."));
        EXPECT_FALSE(Dataset::ProductInfoGameData::IsLoaded());
    }
}

// A constant is read as a number with GetValue or as a text with GetText, each from its own member
// of the row.
TEST_F(TableContainerTest, ConstantsAnswerTheirKeysAndLogMissingOnes) {
    ASSERT_TRUE(TableContainer::This().Initialize());
    using Dataset::ConstInfoGameData;
    EXPECT_EQ(ConstInfoGameData::GetValue("UPGRADE_STATION_ADD_GRADE"), 10.0f);
    EXPECT_EQ(ConstInfoGameData::GetText("LAST_PLAYABLE_STAGE_KEY"), "STAGE002001");

    engine::LogCapture capture;
    // A missing constant gives 0 or an empty text, and the caller goes on with that. Only the
    // error line tells it from a constant that really holds such a value.
    EXPECT_EQ(ConstInfoGameData::GetValue("NO_SUCH_CONSTANT"), 0.0f);
    EXPECT_EQ(ConstInfoGameData::GetText("NO_SUCH_TEXT"), "");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "NO_SUCH_CONSTANT is not exist in constInfo table."));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "NO_SUCH_TEXT is not exist in constInfo table."));
}

} // namespace
} // namespace Table
