#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/GameData.h"

#include <string>

namespace Dataset {

// A currency the player holds ("coin", "gem", event currencies).
struct CurrencyInfoGameData : Table::GameData<CurrencyInfoGameData> {
    std::string key;
    std::string nameKey;
    std::string descriptionKey;

    std::string GetKey() const { return key; }

    // Localised texts of the keys above.
    std::string name() const;
    std::string description() const;

    static const engine::FieldList<CurrencyInfoGameData>& Fields();
};

} // namespace Dataset
