#pragma once

#include "engine/Reflection.h"
#include "foundation/data/GameData.h"
#include "foundation/data/ItemType.h"

#include <string>

namespace Dataset {

struct ItemInfoGameData : Table::GameData<ItemInfoGameData> {
    std::string key;
    std::string nameKey;
    std::string descriptionKey;
    ItemType type = ItemType::ShopManagement;

    std::string GetKey() const { return key; }

    static const engine::FieldList<ItemInfoGameData>& Fields();
};

} // namespace Dataset
