#include "foundation/data/CurrencyInfoGameData.h"

namespace Dataset {

const engine::FieldList<CurrencyInfoGameData>& CurrencyInfoGameData::Fields() {
    using Row = CurrencyInfoGameData;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("nameKey", &Row::nameKey)
                                 .Add("descriptionKey", &Row::descriptionKey);
    return list;
}

} // namespace Dataset
