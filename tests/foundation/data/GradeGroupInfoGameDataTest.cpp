#include "foundation/data/GradeGroupInfoGameData.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace Dataset {
namespace {

class GradeGroupInfoGameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        GradeGroupInfoGameData rare;
        rare.key = EquipmentGrade::Rare;
        rare.gradeInfos.resize(3);
        rare.gradeInfos[0].key = "Rare_0";
        rare.gradeInfos[2].key = "Rare_2";
        GradeGroupInfoGameData::LoadData({rare});
    }
    void TearDown() override { GradeGroupInfoGameData::Unload(); }
};

// A piece is built on the step its merge count names; a count past the last step must come back null (with a
// line naming the grade), or the piece would read past the grade's steps.
TEST_F(GradeGroupInfoGameDataTest, GetGradeInfoAnswersOnlyStepsTheGradeHas) {
    struct Case {
        const char* name;
        EquipmentGrade grade;
        std::int32_t upgradeCount;
        const char* stepKey; // null: no step
        const char* logged;
    };
    const Case cases[] = {
        {"first step", EquipmentGrade::Rare, 0, "Rare_0", nullptr},
        {"last step", EquipmentGrade::Rare, 2, "Rare_2", nullptr},
        {"one past the last", EquipmentGrade::Rare, 3, nullptr, "Rare grade has no step 3 (it has 3)."},
        {"negative", EquipmentGrade::Rare, -1, nullptr, "Rare grade has no step -1"},
        {"grade without a row", EquipmentGrade::Epic, 0, nullptr, "Epic is not exist in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture capture;
        const GradeInfo* step = GradeGroupInfoGameData::GetGradeInfo(c.grade, c.upgradeCount);
        if (c.stepKey == nullptr) {
            EXPECT_EQ(step, nullptr);
            EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, c.logged));
        } else {
            ASSERT_NE(step, nullptr);
            EXPECT_EQ(step->key, c.stepKey);
            EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
        }
    }
}

} // namespace
} // namespace Dataset
