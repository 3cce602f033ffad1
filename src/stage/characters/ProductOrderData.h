#pragma once

#include "engine/core/Event.h"

#include <string>
#include <utility>

// One ordered product of a customer: the units not yet delivered, told to the order bubble after each delivery.
struct ProductOrderData {
    std::string Key;
    int Amount = 0;
    engine::Event<int> OnChangeAmount;

    ProductOrderData(std::string key, int amount) : Key(std::move(key)), Amount(amount) {}
    bool IsComplete() const { return Amount == 0; }
};
