#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/AbilityType.h"
#include "foundation/data/GameData.h"
#include "foundation/data/KeyedRow.h"
#include "foundation/data/NamedRow.h"

#include <string>

namespace Dataset {

struct AbilityInfoGameData;

// A special customer the player collects; once collected it grants its ability.
struct SpecialCustomerInfoGameData : Table::GameData<SpecialCustomerInfoGameData>,
                                     Table::KeyedRow<std::string>,
                                     Table::NamedRow {
    std::string lockedTextKey;
    std::string unlockedTextKey;
    // The customer's appearance key.
    std::string characterKey;
    AbilityType abilityType = AbilityType::NONE;
    float abilityValue = 0;

    // The ability row of abilityType; null, with the lookup's error line, when the ability table lacks it.
    const AbilityInfoGameData* AbilityInfo() const;

    // Localised texts of the keys above.
    std::string lockedText() const;
    std::string unlockedText() const;

    static const engine::FieldList<SpecialCustomerInfoGameData>& Fields();
};

} // namespace Dataset
