#include "foundation/data/CurrencyInfoGameData.h"

#include "engine/assets/Reflection.h"
#include "foundation/data/TableText.h"

namespace Dataset {

std::string CurrencyInfoGameData::name() const {
    return TableText::Translate(nameKey);
}

std::string CurrencyInfoGameData::description() const {
    return TableText::Translate(descriptionKey);
}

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
