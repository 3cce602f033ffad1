/*
 * Gives the base class the currency saver, which it calls on each change.
 */
#include "game/services/CurrencyState.h"

#include "game/services/ItemService.h"

#include <utility>

CurrencyState::CurrencyState(std::string currencyKey, std::int32_t startAmount)
    : AmountState(std::move(currencyKey), startAmount, &ItemService::SaveCurrencies) {}
