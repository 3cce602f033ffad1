#include "foundation/data/ItemInfoGameData.h"

namespace Dataset {

const engine::FieldList<ItemInfoGameData>& ItemInfoGameData::Fields() {
    using Row = ItemInfoGameData;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("nameKey", &Row::nameKey)
                                 .Add("descriptionKey", &Row::descriptionKey)
                                 .Add("type", &Row::type);
    return list;
}

} // namespace Dataset
