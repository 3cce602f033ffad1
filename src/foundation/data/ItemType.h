/*
 * Defines the item types and registers their names for conversion.
 */
#pragma once

#include "engine/core/EnumTraits.h"

namespace Dataset {

enum class ItemType {
    ShopManagement = 0,
};

TINDLEBY_ENUM(ItemType, ShopManagement)

} // namespace Dataset
