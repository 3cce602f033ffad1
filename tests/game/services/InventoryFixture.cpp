/*
 * Builds a handful of table rows in code and loads them around each engine start, so that
 * inventory tests work on known data. Small builders make one row each and LoadTables hands them
 * to the tables. SetUp and Relaunch both call it after the engine has started, because a start
 * drops what was loaded before. Initialising the services is left to the tests.
 */
#include "game/services/InventoryFixture.h"

#include "foundation/data/CurrencyInfoGameData.h"
#include "foundation/data/EquipmentInfoGameData.h"
#include "foundation/data/GradeGroupInfoGameData.h"
#include "foundation/data/ItemInfoGameData.h"
#include "foundation/data/SpecialCustomerInfoGameData.h"
#include "foundation/data/UniformInfoGameData.h"

namespace testing_support {
namespace {

using namespace Dataset;

CurrencyInfoGameData Currency(const char* key) {
    CurrencyInfoGameData row;
    row.key = key;
    return row;
}

SpecialCustomerInfoGameData Customer(const char* key) {
    SpecialCustomerInfoGameData row;
    row.key = key;
    return row;
}

EquipmentInfoGameData Equipment(const char* key, EquipmentPart part) {
    EquipmentInfoGameData row;
    row.key = key;
    row.partType = part;
    return row;
}

// Step keys count from zero and every step but the last can be upgraded: Rare with 3 steps gives
// Rare_0 and Rare_1 with Key, then Rare_2 with None. The highest merge count that finds a step is
// therefore steps - 1.
GradeGroupInfoGameData Grade(EquipmentGrade grade, int steps) {
    GradeGroupInfoGameData row;
    row.key = grade;
    for (int i = 0; i < steps; ++i) {
        GradeInfo step;
        step.key = std::string(engine::EnumToName(grade)) + "_" + std::to_string(i);
        step.maxLevel = 10;
        step.upgradeType = i + 1 < steps ? EquipmentUpgradeType::Key : EquipmentUpgradeType::None;
        row.gradeInfos.push_back(step);
    }
    return row;
}

UniformInfoGameData Uniform(const char* key) {
    UniformInfoGameData row;
    row.key = key;
    row.conceptName = key;
    return row;
}

} // namespace

void InventoryFixture::LoadTables() {
    CurrencyInfoGameData::LoadData({Currency("coin"), Currency("gem"), Currency("eventStar")});
    ItemInfoGameData item;
    item.key = "earnCoinDouble";
    ItemInfoGameData::LoadData({item});
    SpecialCustomerInfoGameData::LoadData({Customer("special001"), Customer("special002"), Customer("special_003")});
    EquipmentInfoGameData::LoadData(
        {Equipment("hat01", EquipmentPart::Head), Equipment("apron01", EquipmentPart::Body)});
    GradeGroupInfoGameData::LoadData({Grade(EquipmentGrade::Common, 1), Grade(EquipmentGrade::Rare, 3)});
    UniformInfoGameData::LoadData({Uniform("uniform_basic"), Uniform("uniform_chef")});
}

void InventoryFixture::SetUp() {
    EngineFixture::SetUp();
    LoadTables();
}

// If the restart fails, ASSERT_TRUE returns from this function only; the calling test records the
// failure and carries on.
void InventoryFixture::Relaunch() {
    // The engine's start forgets every service and table and reopens the store, as a new process finds them.
    ASSERT_TRUE(RestartEngine());
    LoadTables();
}

} // namespace testing_support
