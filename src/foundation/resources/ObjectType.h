#pragma once

#include "engine/core/EnumTraits.h"

// The kinds of stage layout records. Layout files store the numbers and the member names are the structure
// template names ("Prefabs/Structure/CashDesk"), so neither may change. The layout editor's structure component
// exposes this as StageEditorStructure::ObjectType; it lives here because the loader builds paths from it.
enum class ObjectType {
    CustomerChair = 0,
    CustomerTable = 1,
    CustomerTableOrderSpot = 2,
    UpgradeStation = 3,
    CraftingStation = 4,
    Employee = 5,
    CashDesk = 6,
    CashDeskPath = 7,
    DecoObject = 8,
    Enter = 9,
    Exit = 10,
    ProductTable = 11,
    ProductTableEnter = 12,
    ProductTableExit = 13,
    CashDeskSelfPickup = 14,
    WanderingStore = 15,
    CustomerWaitingSpot = 16,
};
TINDLEBY_ENUM(ObjectType, CustomerChair, CustomerTable, CustomerTableOrderSpot, UpgradeStation, CraftingStation,
              Employee, CashDesk, CashDeskPath, DecoObject, Enter, Exit, ProductTable, ProductTableEnter,
              ProductTableExit, CashDeskSelfPickup, WanderingStore, CustomerWaitingSpot)
