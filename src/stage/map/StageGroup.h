#pragma once

#include "engine/core/EnumTraits.h"

// The holder objects of a built map; their names are "{0}Group" with the member name.
enum class StageGroup {
    CustomerTable = 0,
    Employee = 1,
    UpgradeStation = 2,
    CashDesk = 3,
    DecoObject = 4,
    Enter = 5,
    Exit = 6,
    ProductTable = 7,
    Interactable = 8,
};
TINDLEBY_ENUM(StageGroup, CustomerTable, Employee, UpgradeStation, CashDesk, DecoObject, Enter, Exit, ProductTable,
              Interactable)
