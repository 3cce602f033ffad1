#pragma once

#include "game/services/AmountState.h"

#include <cstdint>
#include <string>

// The balance of one currency of the currency table. Each change stores all currencies at once, under
// "Currencies".
class CurrencyState : public AmountState {
public:
    CurrencyState(std::string currencyKey, std::int32_t startAmount);
};
