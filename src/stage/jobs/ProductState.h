#pragma once

#include <string>
#include <utility>

// A made product on its way to a customer: its key and the price fixed when it was made, paid unchanged on
// delivery.
struct ProductState {
    ProductState(std::string key, double price) : Key(std::move(key)), Price(price) {}

    std::string Key;
    double Price = 0;
};
