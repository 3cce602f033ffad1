#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/GameData.h"
#include "foundation/data/KeyedRow.h"
#include "foundation/data/NamedRow.h"

#include <string>

namespace Dataset {

// A product; its key is also the key of the stage product and of its upgrade station.
struct ProductInfoGameData : Table::GameData<ProductInfoGameData>, Table::KeyedRow<std::string>, Table::NamedRow {
    static const engine::FieldList<ProductInfoGameData>& Fields();
};

} // namespace Dataset
