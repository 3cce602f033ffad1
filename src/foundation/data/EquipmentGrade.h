#pragma once

#include "engine/core/EnumTraits.h"

namespace Dataset {

// Grades of equipment, lowest first. Reward keys ("K_Rare"), grade rows, sprite paths and trigger texts carry the
// member names, and saves the numbers: never rename or reorder.
enum class EquipmentGrade { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Unique = 4, Legend = 5 };
TINDLEBY_ENUM(EquipmentGrade, Common, Uncommon, Rare, Epic, Unique, Legend)

} // namespace Dataset
