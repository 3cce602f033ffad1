/*
 * Builds the field list of a currency row once, on first use. The key members are read from JSON,
 * while name and description are computed by the row bases and so are listed read-only.
 */
#include "foundation/data/CurrencyInfoGameData.h"

#include "engine/assets/Reflection.h"

namespace Dataset {

const engine::FieldList<CurrencyInfoGameData>& CurrencyInfoGameData::Fields() {
    using Row = CurrencyInfoGameData;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("nameKey", &Row::nameKey)
                                 .Add("descriptionKey", &Row::descriptionKey)
                                 .ReadOnly("name", &Row::name)
                                 .ReadOnly("description", &Row::description);
    return list;
}

} // namespace Dataset
