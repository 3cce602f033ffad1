/*
 * Declares the item row, which takes its table, id and localised texts from its bases and adds
 * only a type. That type starts as ShopManagement, the enumeration's single member, until a value
 * is read.
 */
#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/DescribedRow.h"
#include "foundation/data/GameData.h"
#include "foundation/data/ItemType.h"
#include "foundation/data/KeyedRow.h"
#include "foundation/data/NamedRow.h"

#include <string>

namespace Dataset {

struct ItemInfoGameData : Table::GameData<ItemInfoGameData>,
                          Table::KeyedRow<std::string>,
                          Table::NamedRow,
                          Table::DescribedRow {
    ItemType type = ItemType::ShopManagement;

    static const engine::FieldList<ItemInfoGameData>& Fields();
};

} // namespace Dataset
