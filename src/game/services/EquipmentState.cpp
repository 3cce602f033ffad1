/*
 * Joins one saved piece of equipment to its two table rows, so that its earnings bonus and
 * abilities are computed from the tables and never stored.
 */
#include "game/services/EquipmentState.h"

#include "engine/assets/Reflection.h"
#include "foundation/data/EquipmentInfoGameData.h"
#include "foundation/data/GradeGroupInfoGameData.h"
#include "foundation/util/CalculationUtil.h"

#include <utility>

// The merge count is already 0 from its member initializer when Init reads it, so this finds the
// grade's first step.
EquipmentState::EquipmentState(std::string equipmentKey, Dataset::EquipmentGrade pieceGrade)
    : key(std::move(equipmentKey)), grade(pieceGrade) {
    Init();
}

void EquipmentState::Init() {
    info = Dataset::EquipmentInfoGameData::Get(key);
    gradeInfo = Dataset::GradeGroupInfoGameData::GetGradeInfo(grade, upgradeCount);
}

float EquipmentState::GetPriceIncreaseRate() const {
    return gradeInfo != nullptr ? Utils::CalculationUtil::GetGradePriceIncreaseRate(*gradeInfo, level) : 0.0f;
}

// Returns copies. Grades compare by enum order: a piece of grade value 2 keeps abilities of 0, 1
// and 2 and drops 3.
std::vector<Dataset::EquipmentAbilityData> EquipmentState::GetAvailableAbilityDatas() const {
    std::vector<Dataset::EquipmentAbilityData> available;
    if (info == nullptr) {
        return available;
    }
    for (const Dataset::EquipmentAbilityData& ability : info->abilityDatas) {
        if (ability.gradeType <= grade) {
            available.push_back(ability);
        }
    }
    return available;
}

// The two row pointers are left out, so a piece filled through this list needs Init afterwards.
const engine::FieldList<EquipmentState>& EquipmentState::Fields() {
    using Row = EquipmentState;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("level", &Row::level)
                                 .Add("upgradeCount", &Row::upgradeCount)
                                 .Add("isEquipped", &Row::isEquipped)
                                 .Add("grade", &Row::grade);
    return list;
}
