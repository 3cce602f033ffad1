#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/DescribedRow.h"
#include "foundation/data/EquipmentAbilityData.h"
#include "foundation/data/EquipmentPart.h"
#include "foundation/data/GameData.h"
#include "foundation/data/KeyedRow.h"
#include "foundation/data/NamedRow.h"

#include <string>
#include <vector>

namespace Dataset {

// A piece of equipment. Its key holds no "_": equipment reward keys are split on "_" into key, grade and merge
// count.
struct EquipmentInfoGameData : Table::GameData<EquipmentInfoGameData>,
                               Table::KeyedRow<std::string>,
                               Table::NamedRow,
                               Table::DescribedRow {
    EquipmentPart partType = EquipmentPart::Head;
    // JSON "concept" (a C++ keyword): the sprite set a worn piece is drawn from, concept "_" part ["_" direction].
    std::string conceptName;
    std::vector<EquipmentAbilityData> abilityDatas;

    static const engine::FieldList<EquipmentInfoGameData>& Fields();
};

} // namespace Dataset
