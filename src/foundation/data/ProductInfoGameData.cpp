#include "foundation/data/ProductInfoGameData.h"

namespace Dataset {

const engine::FieldList<ProductInfoGameData>& ProductInfoGameData::Fields() {
    using Row = ProductInfoGameData;
    static const auto list = engine::FieldList<Row>().Add("key", &Row::key).Add("nameKey", &Row::nameKey);
    return list;
}

} // namespace Dataset
