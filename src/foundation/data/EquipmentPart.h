#pragma once

#include "engine/core/EnumTraits.h"

namespace Dataset {

// The body part a piece of equipment is worn on. The names enter sprite paths ("Part_Head").
enum class EquipmentPart { Head = 0, Body = 1, Tool = 2 };
TINDLEBY_ENUM(EquipmentPart, Head, Body, Tool)

} // namespace Dataset
