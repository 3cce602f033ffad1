#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/EquipmentUpgradeType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dataset {

// One step of a grade (a record inside a grade row): a piece at merge count n of a grade is at that grade's
// step n.
struct GradeInfo {
    std::string key;
    std::int32_t maxLevel = 0;
    // Earnings bonus in percent at level 1.
    float baseIncreaseValue = 0;
    // Gem price of the first level-up.
    float baseLevelUpPrice = 0;
    // Element 0: bonus added per level; element 1: gem price added per level.
    std::vector<float> upgradeValues;
    EquipmentUpgradeType upgradeType = EquipmentUpgradeType::None;
    // Material pieces one merge needs.
    std::int32_t upgradeRequireCount = 0;

    static const engine::FieldList<GradeInfo>& Fields();
};

} // namespace Dataset
