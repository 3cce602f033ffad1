/*
 * Builds the field list of an item row once and returns the same list afterwards. The localisation
 * keys and the type are stored members; the two translated texts are functions and therefore
 * read-only.
 */
#include "foundation/data/ItemInfoGameData.h"

#include "engine/assets/Reflection.h"

namespace Dataset {

const engine::FieldList<ItemInfoGameData>& ItemInfoGameData::Fields() {
    using Row = ItemInfoGameData;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("nameKey", &Row::nameKey)
                                 .Add("descriptionKey", &Row::descriptionKey)
                                 .Add("type", &Row::type)
                                 .ReadOnly("name", &Row::name)
                                 .ReadOnly("description", &Row::description);
    return list;
}

} // namespace Dataset
