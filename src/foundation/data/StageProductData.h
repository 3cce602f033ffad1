#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/util/WeightRandom.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dataset {

// One product of a stage, sold from one upgrade station (a record inside a stage row).
struct StageProductData {
    std::string key;
    // Seconds to make one unit at base speed.
    float baseRequireTime = 0;
    // Growth per level: element 0 of the price, element 1 of the level-up price.
    std::vector<float> upgradeValues;
    // Ascending station grades at which the second, third and later crafting stations unlock.
    std::vector<std::int32_t> additionalStationGrades;
    std::int32_t weight = 0;
    std::string unlockPrice;
    std::string basePrice;
    std::string baseLevelUpPrice;

    // The coin texts above as amounts; table texts are written in the invariant culture.
    double UnlockPrice() const;
    double BasePrice() const;
    double BaseLevelUpPrice() const;
    // This product as an entry of the stage's product pick, weighed by `weight`. It points at this row, so it is
    // made from rows of the loaded table, which live for the process.
    Utils::WeightRandom::WeightData<const StageProductData*> ToWeightData() const;

    static const engine::FieldList<StageProductData>& Fields();
};

} // namespace Dataset
