#pragma once

#include "engine/core/EnumTraits.h"

namespace Dataset {

// What a reward grants; the inventory dispatches each reward by it.
enum class RewardType {
    Currency = 0,
    Item = 1,
    Equipment = 2,
    Customer = 3,
    Uniform = 4,
};

TINDLEBY_ENUM(RewardType, Currency, Item, Equipment, Customer, Uniform)

} // namespace Dataset
