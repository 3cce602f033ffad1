#pragma once

#include "engine/core/Event.h"

#include <cstdint>
#include <memory>
#include <string>

// One per-key counter of the inventory: the balance of a currency or the count of an item. Every change stores
// the whole collection the counter belongs to, then tells the listeners.
class AmountState : public std::enable_shared_from_this<AmountState> {
public:
    AmountState(const AmountState&) = delete;
    AmountState& operator=(const AmountState&) = delete;

    const std::string& Key() const { return key; }
    std::int32_t Amount() const { return amount; }
    // Raised after every change, once the change is stored.
    engine::Event<>& OnChangedData() { return onChangedData; }

    // Adds (or with a negative value takes) the value, stopping at the int32 bounds rather than wrapping.
    void IncreaseAmount(std::int32_t value);
    void DecreaseAmount(std::int32_t value);

protected:
    // saveCollection stores every counter of the collection this one belongs to.
    AmountState(std::string stateKey, std::int32_t startAmount, void (*saveCollection)());
    ~AmountState() = default;

private:
    friend class ItemService;
    void Change(std::int64_t delta);

    std::string key;
    std::int32_t amount = 0;
    void (*save)();
    engine::Event<> onChangedData;
};
