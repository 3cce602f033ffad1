/*
 * Turns an ability record into text by finding its row in the ability table and passing it the
 * record's value. gradeType plays no part in this, so a caller must itself decide whether the
 * ability counts.
 */
#include "foundation/data/EquipmentAbilityData.h"

#include "engine/assets/Reflection.h"
#include "foundation/data/AbilityInfoGameData.h"

namespace Dataset {

std::string EquipmentAbilityData::GetDescription() const {
    const AbilityInfoGameData* ability = AbilityInfoGameData::Get(abilityType);
    return ability != nullptr ? ability->GetDescription(value) : std::string();
}

const engine::FieldList<EquipmentAbilityData>& EquipmentAbilityData::Fields() {
    using Row = EquipmentAbilityData;
    static const auto list = engine::FieldList<Row>()
                                 .Add("gradeType", &Row::gradeType)
                                 .Add("abilityType", &Row::abilityType)
                                 .Add("value", &Row::value);
    return list;
}

} // namespace Dataset
