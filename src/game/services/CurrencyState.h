#pragma once

#include "engine/core/Event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

// The balance of one currency of the currency table. Changes go through the inventory, which stores all
// currencies at once after each one.
class CurrencyState : public std::enable_shared_from_this<CurrencyState> {
public:
    CurrencyState(std::string currencyKey, std::int32_t startAmount)
        : key(std::move(currencyKey)), amount(startAmount) {}
    CurrencyState(const CurrencyState&) = delete;
    CurrencyState& operator=(const CurrencyState&) = delete;

    const std::string& Key() const { return key; }
    std::int32_t Amount() const { return amount; }
    // Raised after every change, once the change is stored.
    engine::Event<>& OnChangedData() { return onChangedData; }

    // Adds (or with a negative value takes) the value, stopping at the int32 bounds rather than wrapping.
    void IncreaseAmount(std::int32_t value);
    void DecreaseAmount(std::int32_t value);

private:
    friend class ItemService;
    void Change(std::int64_t delta);

    std::string key;
    std::int32_t amount = 0;
    engine::Event<> onChangedData;
};
