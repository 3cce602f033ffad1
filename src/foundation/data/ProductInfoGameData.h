#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/GameData.h"

#include <string>

namespace Dataset {

// A product; its key is also the key of the stage product and of its upgrade station.
struct ProductInfoGameData : Table::GameData<ProductInfoGameData> {
    std::string key;
    std::string nameKey;

    std::string GetKey() const { return key; }

    // Localised texts of the keys above.
    std::string name() const;

    static const engine::FieldList<ProductInfoGameData>& Fields();
};

} // namespace Dataset
