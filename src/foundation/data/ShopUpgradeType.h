#pragma once

#include "engine/core/EnumTraits.h"

namespace Dataset {

// Kinds of stage upgrade. Rows of the shop-upgrade table are found by these names.
enum class ShopUpgradeType {
    IncreaseEmployeeSpeed = 0,
    AddNewEmployee = 1,
    AddNewTable = 2,
    IncreaseProductPrice = 3,
    IncreaseAllProductPrice = 4,
    DecreaseProductionTime = 5,
    AddNewCustomer = 6,
};

TINDLEBY_ENUM(ShopUpgradeType, IncreaseEmployeeSpeed, AddNewEmployee, AddNewTable, IncreaseProductPrice,
              IncreaseAllProductPrice, DecreaseProductionTime, AddNewCustomer)

} // namespace Dataset
