#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/ShopUpgradeType.h"

#include <string>
#include <vector>

namespace Dataset {

// A stage upgrade on sale in one stage (a record inside a stage row).
struct StageUpgradeData {
    ShopUpgradeType type = ShopUpgradeType::IncreaseEmployeeSpeed;
    // The product of the product-bound kinds; the employee or table it unlocks for the unlocking kinds.
    std::string customKey;
    // Element 0 is the rate that descriptions show as a percentage.
    std::vector<float> values;
    std::string priceText;

    // priceText in coin notation; table texts are written in the invariant culture.
    double Price() const;

    static const engine::FieldList<StageUpgradeData>& Fields();
};

} // namespace Dataset
