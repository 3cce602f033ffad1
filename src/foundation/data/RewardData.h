#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/RewardType.h"

#include <cstdint>
#include <string>

namespace Dataset {

// One grant: a record inside table rows and what every grant of the game is made of. The key's form depends on
// the type: a currency or item key, "equipmentKey_Grade" with an optional "_mergeCount", a special-customer key,
// a uniform key. Equipment grants one piece per record whatever the amount.
struct RewardData {
    std::string key;
    std::int32_t amount = 0;
    RewardType type = RewardType::Currency;

    static const engine::FieldList<RewardData>& Fields();
};

} // namespace Dataset
