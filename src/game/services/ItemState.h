#pragma once

#include "engine/core/Event.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Dataset {
struct ItemInfoGameData;
}

// The count of one item key. Any key counts, with or without a row in the item table. Changes go through the
// inventory, which stores all items at once after each one.
class ItemState : public std::enable_shared_from_this<ItemState> {
public:
    ItemState(std::string itemKey, std::int32_t startAmount);
    ItemState(const ItemState&) = delete;
    ItemState& operator=(const ItemState&) = delete;

    const std::string& Key() const { return key; }
    std::int32_t Amount() const { return amount; }
    // The item-table row of the key, looked up when the record was made; null for a key without a row.
    const Dataset::ItemInfoGameData* Info() const { return info; }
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
    const Dataset::ItemInfoGameData* info = nullptr;
    engine::Event<> onChangedData;
};
