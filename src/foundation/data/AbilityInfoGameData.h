#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/AbilityType.h"
#include "foundation/data/DescribedRow.h"
#include "foundation/data/GameData.h"
#include "foundation/data/KeyedRow.h"

#include <string>

namespace Dataset {

// The description of one ability; the id is the ability's member name ("INCREASE_PAYMENT"). The description key may
// hold one placeholder {0} for the ability's amount.
struct AbilityInfoGameData : Table::GameData<AbilityInfoGameData>, Table::KeyedRow<AbilityType>, Table::DescribedRow {
    using GameData::Get;
    static const AbilityInfoGameData* Get(AbilityType type);

    // The description with the amount in place of {0}: as a percentage (value x 100) when the text holds "%".
    std::string GetDescription(float value) const;

    static const engine::FieldList<AbilityInfoGameData>& Fields();
};

} // namespace Dataset
