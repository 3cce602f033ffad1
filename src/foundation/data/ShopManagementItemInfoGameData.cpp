/*
 * Lists the two stored fields of a shop-management item; HasTimer() is left out because it is
 * worked out from time.
 */
#include "foundation/data/ShopManagementItemInfoGameData.h"

#include "engine/assets/Reflection.h"

namespace Dataset {

const engine::FieldList<ShopManagementItemInfoGameData>& ShopManagementItemInfoGameData::Fields() {
    using Row = ShopManagementItemInfoGameData;
    static const auto list = engine::FieldList<Row>().Add("key", &Row::key).Add("time", &Row::time);
    return list;
}

} // namespace Dataset
