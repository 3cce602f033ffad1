#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/GameData.h"
#include "foundation/data/KeyedRow.h"

#include <cstdint>
#include <string>

namespace Dataset {

// A shop-management item; a timed item's key is also the name of its buff timer.
struct ShopManagementItemInfoGameData : Table::GameData<ShopManagementItemInfoGameData>, Table::KeyedRow<std::string> {
    // Seconds the effect runs once used; 0 or less: the effect is immediate and has no timer.
    std::int32_t time = 0;

    bool HasTimer() const { return time > 0; }

    static const engine::FieldList<ShopManagementItemInfoGameData>& Fields();
};

} // namespace Dataset
