#pragma once

#include "game/services/AmountState.h"

#include <cstdint>
#include <string>

namespace Dataset {
struct ItemInfoGameData;
}

// The count of one item key. Any key counts, with or without a row in the item table. Each change stores all items
// at once, under "Items".
class ItemState : public AmountState {
public:
    ItemState(std::string itemKey, std::int32_t startAmount);

    // The item-table row of the key, looked up when the record was made; null for a key without a row.
    const Dataset::ItemInfoGameData* Info() const { return info; }

private:
    const Dataset::ItemInfoGameData* info = nullptr;
};
