#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/AbilityType.h"
#include "foundation/data/GameData.h"

#include <string>

namespace Dataset {

// The description of one ability; the id is the ability's member name ("INCREASE_PAYMENT").
struct AbilityInfoGameData : Table::GameData<AbilityInfoGameData> {
    AbilityType key = AbilityType::NONE;
    // May hold one placeholder {0} for the ability's amount.
    std::string descriptionKey;

    std::string GetKey() const;

    using GameData::Get;
    static const AbilityInfoGameData* Get(AbilityType type);

    // The description with the amount in place of {0}: as a percentage (value x 100) when the text holds "%".
    std::string GetDescription(float value) const;

    // Localised texts of the keys above.
    std::string description() const;

    static const engine::FieldList<AbilityInfoGameData>& Fields();
};

} // namespace Dataset
