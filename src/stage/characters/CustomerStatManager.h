#pragma once

#include "foundation/data/AbilityType.h"

// A customer's one ability and what it does to its order, its payment and its walking. Customers without an
// ability have (NONE, 0).
class CustomerStatManager {
public:
    CustomerStatManager() = default;
    CustomerStatManager(Dataset::AbilityType type, float value) : abilityType(type), abilityValue(value) {}

    // price x (1 + value) with CUSTOMER_INCREASE_PRICE_RATE, else the price.
    double GetPirce(double price) const;
    // Cells per second: "CUSTOMER_MOVEMENT_SPEED_BASE" x (1 + value) with CUSTOMER_INCREASE_MOVEMENT_SPEED_RATE.
    float GetMovementSpeed() const;
    // CUSTOMER_MAX_ORDER_COUNT: as many units as the running stage has order-count options;
    // CUSTOMER_INCREASE_ORDER_COUNT_RATE: the count times the value truncated to an integer (2.7 doubles it).
    // Never less than one unit: an order of nothing is never delivered, and its customer would never leave.
    int GetOrderCount(int orderCount) const;

    Dataset::AbilityType abilityType = Dataset::AbilityType::NONE;
    float abilityValue = 0;
};
