#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/AbilityType.h"
#include "foundation/data/EquipmentGrade.h"

#include <string>

namespace Dataset {

// An ability of a piece of equipment (a record inside an equipment row); it counts once the piece's grade is at
// least gradeType.
struct EquipmentAbilityData {
    EquipmentGrade gradeType = EquipmentGrade::Common;
    AbilityType abilityType = AbilityType::NONE;
    float value = 0;

    // The ability's description with the value filled in; empty, with the lookup's error line, when the ability
    // table lacks the type.
    std::string GetDescription() const;

    static const engine::FieldList<EquipmentAbilityData>& Fields();
};

} // namespace Dataset
