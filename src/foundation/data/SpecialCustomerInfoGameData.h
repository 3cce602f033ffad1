#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/AbilityType.h"
#include "foundation/data/GameData.h"

#include <string>

namespace Dataset {

struct AbilityInfoGameData;

// A special customer the player collects; once collected it grants its ability.
struct SpecialCustomerInfoGameData : Table::GameData<SpecialCustomerInfoGameData> {
    std::string key;
    std::string nameKey;
    std::string lockedTextKey;
    std::string unlockedTextKey;
    // The customer's appearance key.
    std::string characterKey;
    AbilityType abilityType = AbilityType::NONE;
    float abilityValue = 0;

    std::string GetKey() const { return key; }

    // The ability row of abilityType; null, with the lookup's error line, when the ability table lacks it.
    const AbilityInfoGameData* AbilityInfo() const;

    // Localised texts of the keys above.
    std::string name() const;
    std::string lockedText() const;
    std::string unlockedText() const;

    static const engine::FieldList<SpecialCustomerInfoGameData>& Fields();
};

} // namespace Dataset
