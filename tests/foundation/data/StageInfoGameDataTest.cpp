/*
 * Pins the rules for stage keys, which have the form STAGE, three chapter digits, three stage
 * digits, with seven stages to a chapter. Most tests build a bare row with Stage() and ask it
 * about its own key, or pass key texts to the static helpers. The next-row test also loads a small
 * table, since that lookup goes from the computed key to a loaded row. The remaining tests cover
 * the upgrade search and the random customer draw, which work on lists inside the row.
 */
#include "foundation/data/StageInfoGameData.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/data/ChapterInfoGameData.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Dataset {
namespace {

// Makes a row with only its key set; the other members keep their defaults, and the row is not put
// into the table.
StageInfoGameData Stage(std::string key) {
    StageInfoGameData stage;
    stage.key = std::move(key);
    return stage;
}

using StageInfoGameDataTest = testing_support::RuntimeFixture;

// STAGE001003 splits into chapter 001 and stage 003, and its successor is STAGE001004. After stage
// 007 the chapter goes up and the stage restarts at 001. STAGE009007 gives STAGE010001, which
// shows that the carry keeps the padding at three digits.
TEST_F(StageInfoGameDataTest, KeyArithmetic) {
    struct Case {
        const char* key;
        const char* chapterText;
        const char* stageText;
        const char* chapterKey;
        bool isLast;
        const char* next;
    };
    const std::vector<Case> cases{
        {"STAGE001001", "001", "001", "CHAP001", false, "STAGE001002"},
        {"STAGE001003", "001", "003", "CHAP001", false, "STAGE001004"},
        {"STAGE001007", "001", "007", "CHAP001", true, "STAGE002001"},
        {"STAGE009007", "009", "007", "CHAP009", true, "STAGE010001"},
        {"STAGE002006", "002", "006", "CHAP002", false, "STAGE002007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const StageInfoGameData stage = Stage(c.key);
        EXPECT_EQ(StageInfoGameData::GetChapterNumberText(c.key), c.chapterText);
        EXPECT_EQ(StageInfoGameData::GetStageNumberText(c.key), c.stageText);
        EXPECT_EQ(stage.GetChapterKey(), c.chapterKey);
        EXPECT_EQ(stage.IsLastStage(), c.isLast);
        EXPECT_EQ(stage.GetNextStageKey(), c.next);
    }
}

TEST_F(StageInfoGameDataTest, KeysOfAnotherFormNeitherCrashNorCount) {
    for (const char* key : {"", "STAGE", "STAGE00100", "STAGEabc001", "STAGE001x01"}) {
        SCOPED_TRACE(key);
        // A new capture for each key, so every malformed key has to log its own warning.
        engine::LogCapture capture;
        EXPECT_EQ(Stage(key).GetNextStageKey(), "");
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "is not of the form"));
        EXPECT_FALSE(StageInfoGameData::IsCompleted(key, "STAGE001001"));
        // The other key is far ahead on purpose: if the malformed target were read as chapter 0,
        // it would count as completed here.
        EXPECT_FALSE(StageInfoGameData::IsCompleted("STAGE009001", key));
        EXPECT_FALSE(Stage(key).IsLastStage());
    }
}

// A target is completed only when it lies strictly before the last key, so a stage does not
// complete itself. The chapter weighs more than the stage: STAGE002001 is past STAGE001007
// although 1 is less than 7.
TEST_F(StageInfoGameDataTest, IsCompletedComparesPlayOrder) {
    struct Case {
        const char* last;
        const char* target;
        bool completed;
    };
    for (const Case& c : std::vector<Case>{{"STAGE001003", "STAGE001003", false},
                                           {"STAGE002001", "STAGE001007", true},
                                           {"STAGE001007", "STAGE002001", false},
                                           {"STAGE001004", "STAGE001001", true},
                                           {"STAGE002001", "STAGE002002", false}}) {
        EXPECT_EQ(StageInfoGameData::IsCompleted(c.last, c.target), c.completed) << c.last << " / " << c.target;
    }
}

TEST_F(StageInfoGameDataTest, NextStageRowIsNullAfterTheLastRow) {
    StageInfoGameData::LoadData({Stage("STAGE001006"), Stage("STAGE001007"), Stage("STAGE002001")});
    engine::LogCapture capture;
    // Pointers are compared, so the answer must be the row held by the table and not a copy.
    EXPECT_EQ(StageInfoGameData::Get("STAGE001007")->GetNextStageInfo(), StageInfoGameData::Get("STAGE002001"));
    // The computed key would be STAGE002002, which has no row. Running out of stages is a normal
    // end, hence null without an error line.
    EXPECT_EQ(StageInfoGameData::Get("STAGE002001")->GetNextStageInfo(), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
}

TEST_F(StageInfoGameDataTest, GetUpgradeIndexMatchesTypeKeyAndPrice) {
    StageInfoGameData stage = Stage("STAGE001001");
    // Entries 1 and 2 differ only in their price, so a search by type and key alone would stop at
    // 1 when 2 is wanted.
    stage.upgradeDatas = {{ShopUpgradeType::AddNewEmployee, "employee_01", {}, "150"},
                          {ShopUpgradeType::IncreaseProductPrice, "coffee", {1.5f}, "1a"},
                          {ShopUpgradeType::IncreaseProductPrice, "coffee", {1.5f}, "2a"},
                          {ShopUpgradeType::IncreaseAllProductPrice, "", {1.2f}, "3a"}};
    struct Case {
        StageUpgradeData wanted;
        int index;
    };
    const std::vector<Case> cases{
        {{ShopUpgradeType::IncreaseProductPrice, "coffee", {9.0f}, "2a"}, 2}, // values are not compared
        {{ShopUpgradeType::IncreaseAllProductPrice, "", {}, "3a"}, 3},
        {{ShopUpgradeType::AddNewEmployee, "employee_01", {}, "150"}, 0},
        {{ShopUpgradeType::AddNewTable, "employee_01", {}, "150"}, -1},
        {{ShopUpgradeType::IncreaseProductPrice, "coffee", {1.5f}, "1.00a"}, -1}, // texts compare exactly
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(stage.GetUpgradeIndex(cases[i].wanted), cases[i].index) << "case " << i;
    }
}

// Keys are numbers in the row and texts outside it: 7 becomes "007", while 1234 is wider than the
// padding and stays whole.
TEST_F(StageInfoGameDataTest, RandomCustomerKeysAreThreeDigitsOrMore) {
    StageInfoGameData stage = Stage("STAGE001001");
    stage.customerKeys = {7, 12, 1234};
    // A fixed seed makes the 200 draws repeatable. Comparing the set then demands that all three
    // keys turn up and nothing else does.
    engine::Random::InitState(42);
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) {
        drawn.insert(stage.GetRandomCustomerKey());
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"007", "012", "1234"}));

    stage.customerKeys.clear();
    engine::LogCapture capture;
    EXPECT_EQ(stage.GetRandomCustomerKey(), "");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no customer keys"));
}

TEST_F(StageInfoGameDataTest, OnlyTheFirstThreeStagesAreAdsFree) {
    for (const char* key : {"STAGE001001", "STAGE001002", "STAGE001003"}) {
        EXPECT_TRUE(Stage(key).IsStageClearAdsFree()) << key;
    }
    // The first two are later stages; the last shows that the comparison respects upper and lower
    // case.
    for (const char* key : {"STAGE001004", "STAGE002001", "stage001001"}) {
        EXPECT_FALSE(Stage(key).IsStageClearAdsFree()) << key;
    }
}

} // namespace
} // namespace Dataset
