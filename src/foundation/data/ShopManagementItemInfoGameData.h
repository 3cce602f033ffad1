#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/GameData.h"

#include <cstdint>
#include <string>

namespace Dataset {

// A shop-management item; a timed item's key is also the name of its buff timer.
struct ShopManagementItemInfoGameData : Table::GameData<ShopManagementItemInfoGameData> {
    std::string key;
    // Seconds the effect runs once used; 0 or less: the effect is immediate and has no timer.
    std::int32_t time = 0;

    std::string GetKey() const { return key; }
    bool HasTimer() const { return time > 0; }

    static const engine::FieldList<ShopManagementItemInfoGameData>& Fields();
};

} // namespace Dataset
