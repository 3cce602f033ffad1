/*
 * Declares a row type that adds no data of its own: the table statics, the id and the two
 * localised texts come from its four bases, and Fields ties their members together.
 */
#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/DescribedRow.h"
#include "foundation/data/GameData.h"
#include "foundation/data/KeyedRow.h"
#include "foundation/data/NamedRow.h"

#include <string>

namespace Dataset {

// A currency the player holds ("coin", "gem", event currencies).
struct CurrencyInfoGameData : Table::GameData<CurrencyInfoGameData>,
                              Table::KeyedRow<std::string>,
                              Table::NamedRow,
                              Table::DescribedRow {
    static const engine::FieldList<CurrencyInfoGameData>& Fields();
};

} // namespace Dataset
