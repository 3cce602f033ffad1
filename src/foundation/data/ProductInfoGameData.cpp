/*
 * Maps a product row's field names to its members; name is read-only because it is a method, not
 * stored data.
 */
#include "foundation/data/ProductInfoGameData.h"

#include "engine/assets/Reflection.h"

namespace Dataset {

const engine::FieldList<ProductInfoGameData>& ProductInfoGameData::Fields() {
    using Row = ProductInfoGameData;
    static const auto list =
        engine::FieldList<Row>().Add("key", &Row::key).Add("nameKey", &Row::nameKey).ReadOnly("name", &Row::name);
    return list;
}

} // namespace Dataset
