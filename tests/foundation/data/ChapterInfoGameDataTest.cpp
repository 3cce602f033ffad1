/*
 * Checks how chapter rows work out their number, their stages and whether they are locked. All of
 * it rests on the digits in the keys: CHAP002 is chapter 2, and STAGE001003 is stage 3 of chapter
 * 1. The fixture fills the static stage and chapter tables before each test, while the helpers
 * also make loose rows that can be questioned without being in a table.
 */
#include "foundation/data/ChapterInfoGameData.h"

#include "engine/core/Log.h"
#include "foundation/data/StageInfoGameData.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Dataset {
namespace {

ChapterInfoGameData Chapter(std::string key) {
    ChapterInfoGameData chapter;
    chapter.key = std::move(key);
    return chapter;
}

StageInfoGameData Stage(std::string key) {
    StageInfoGameData stage;
    stage.key = std::move(key);
    return stage;
}

class ChapterInfoGameDataTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // Chapter 1 stops at stage 5, which leaves two of its seven places empty. STAGE001001
        // comes first because the first row stands in when no completed stage is saved.
        StageInfoGameData::LoadData({Stage("STAGE001001"), Stage("STAGE001002"), Stage("STAGE001003"),
                                     Stage("STAGE001004"), Stage("STAGE001005"), Stage("STAGE002001")});
        ChapterInfoGameData::LoadData({Chapter("CHAP001"), Chapter("CHAP002")});
    }
};

TEST_F(ChapterInfoGameDataTest, NumberFromTheKey) {
    // The text keeps its leading zero, while GetIndex turns the same digits into the number 12.
    EXPECT_EQ(ChapterInfoGameData::GetChapterNumberText("CHAP012"), "012");
    EXPECT_EQ(Chapter("CHAP012").GetIndex(), 12);
    engine::LogCapture capture;
    // A key without a readable number gives 0 and a warning, not an exception.
    EXPECT_EQ(Chapter("CHAP").GetIndex(), 0);
    EXPECT_EQ(Chapter("CHAPx12").GetIndex(), 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u);
}

TEST_F(ChapterInfoGameDataTest, StageDatasHoldSevenPlacesWithNullForMissingRows) {
    engine::LogCapture capture;
    const auto stages = ChapterInfoGameData::Get("CHAP001")->GetStageDatas();
    for (std::size_t i = 0; i < 5; ++i) {
        // An assertion that ends the test, since the next line dereferences the pointer.
        ASSERT_NE(stages[i], nullptr) << i;
        EXPECT_EQ(stages[i]->key, "STAGE00100" + std::to_string(i + 1));
    }
    EXPECT_EQ(stages[5], nullptr);
    EXPECT_EQ(stages[6], nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "STAGE001006 is not exist in StageInfoGameData table."));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "STAGE001007 is not exist in StageInfoGameData table."));
}

TEST_F(ChapterInfoGameDataTest, IsLockedAfterTheChapterOfTheLastCompletedStage) {
    struct Case {
        const char* chapter;
        const char* lastCompleted;
        bool locked;
    };
    for (const Case& c : std::vector<Case>{{"CHAP002", "STAGE002001", false},
                                           {"CHAP002", "STAGE002007", false},
                                           {"CHAP002", "STAGE001007", true},
                                           {"CHAP001", "STAGE001001", false},
                                           {"CHAP001", "STAGE002003", false},
                                           {"CHAP002", "", true}, // nothing saved: the first stage row counts
                                           {"CHAP001", "", false},
                                           {"CHAP001", "garbage", false}}) {
        // A chapter is locked when its number is above that of the last completed stage: 2 against
        // STAGE001007 is locked, 1 against STAGE002003 is open. Several of these stages are not in
        // the table, so the chapter must come from the key's digits.
        EXPECT_EQ(Chapter(c.chapter).IsLocked(c.lastCompleted), c.locked) << c.chapter << " / " << c.lastCompleted;
    }
}

TEST_F(ChapterInfoGameDataTest, StageFindsItsChapter) {
    // Compares addresses: both ways must lead to the same row in the table, not to a copy.
    EXPECT_EQ(StageInfoGameData::Get("STAGE002001")->GetChapterInfo(), ChapterInfoGameData::Get("CHAP002"));
}

} // namespace
} // namespace Dataset
