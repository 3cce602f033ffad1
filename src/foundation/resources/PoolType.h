#pragma once

#include "engine/core/EnumTraits.h"

// The per-stage object pools. The member names are the template names under "Prefabs/UnlockBox/" and
// "Prefabs/Effect/", so renaming one loses its template.
enum class PoolType {
    Customer = 0,
    SpecialCustomer = 1,
    UnlockBoxEmployee = 2,
    UnlockBoxCustomerTable = 3,
    UnlockBoxCraftingStation = 4,
    PayEffect = 5,
    UnlockBoxSmall = 6,
    UnlockBoxLarge = 7,
    ReceiveProduct = 8,
    ExplosionLevelUp = 9,
};
TINDLEBY_ENUM(PoolType, Customer, SpecialCustomer, UnlockBoxEmployee, UnlockBoxCustomerTable, UnlockBoxCraftingStation,
              PayEffect, UnlockBoxSmall, UnlockBoxLarge, ReceiveProduct, ExplosionLevelUp)
