#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/EquipmentGrade.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dataset {
struct EquipmentAbilityData;
struct EquipmentInfoGameData;
struct GradeInfo;
} // namespace Dataset

// One owned piece of equipment. Stored in the equipment list as {"key","level","upgradeCount","isEquipped",
// "grade"} with the grade as a number.
class EquipmentState {
public:
    std::string key;
    // Level within the grade step, from 1.
    std::int32_t level = 1;
    // The merge count: index of the step within the grade, from 0.
    std::int32_t upgradeCount = 0;
    bool isEquipped = false;
    Dataset::EquipmentGrade grade = Dataset::EquipmentGrade::Common;

    EquipmentState() = default;
    // Level 1, merge count 0, not equipped.
    EquipmentState(std::string equipmentKey, Dataset::EquipmentGrade pieceGrade);

    // Looks up the equipment row of the key and the step of (grade, merge count); call after changing them.
    void Init();

    // Null for a key without a row, or before Init.
    const Dataset::EquipmentInfoGameData* Info() const { return info; }
    // Null when the grade has no such step, or before Init.
    const Dataset::GradeInfo* GradeInfo() const { return gradeInfo; }

    // The earnings bonus of the piece at its level, as a fraction; 0 without a grade step.
    float GetPriceIncreaseRate() const;
    // The row's abilities that the piece's grade has reached (gradeType at or below it), in row order; none
    // without a row.
    std::vector<Dataset::EquipmentAbilityData> GetAvailableAbilityDatas() const;

    static const engine::FieldList<EquipmentState>& Fields();

private:
    const Dataset::EquipmentInfoGameData* info = nullptr;
    const Dataset::GradeInfo* gradeInfo = nullptr;
};
