#pragma once

#include "engine/core/EnumTraits.h"

namespace Dataset {

// What the merge materials of a piece at a grade step must share with it: nothing (the step cannot be merged
// further), the equipment key, or the body part.
enum class EquipmentUpgradeType { None = 0, Key = 1, Part = 2 };
TINDLEBY_ENUM(EquipmentUpgradeType, None, Key, Part)

} // namespace Dataset
