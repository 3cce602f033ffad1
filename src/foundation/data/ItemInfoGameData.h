#pragma once

#include "engine/assets/FieldListFwd.h"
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

    // Localised texts of the keys above.
    std::string name() const;
    std::string description() const;

    static const engine::FieldList<ItemInfoGameData>& Fields();
};

} // namespace Dataset
