#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/AcquireType.h"
#include "foundation/data/GameData.h"
#include "foundation/data/KeyedRow.h"
#include "foundation/data/NamedRow.h"

#include <string>

namespace Dataset {

// A uniform the employees can wear. The first row is the uniform every player owns from the start.
struct UniformInfoGameData : Table::GameData<UniformInfoGameData>, Table::KeyedRow<std::string>, Table::NamedRow {
    std::string lockedTextKey;
    std::string unlockedTextKey;
    // JSON "concept" (a C++ keyword): the sprite set, combined with a job type as concept "_" job; a uniform
    // without one wears the first row's.
    std::string conceptName;
    // Product price bonus while owned.
    float increasePriceRate = 0;
    AcquireType acquireType = AcquireType::None;
    // The key of what grants it: an event, a store offer, an invite reward or a stage.
    std::string acquireKey;

    // Localised texts of the keys above.
    std::string lockedText() const;
    std::string unlockedText() const;

    static const engine::FieldList<UniformInfoGameData>& Fields();
};

} // namespace Dataset
