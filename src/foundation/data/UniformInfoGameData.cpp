/*
 * Ties the JSON field names of a uniform row to its members and turns the row's text keys into
 * player text on request. The row stores keys alone, so a text is looked up again at each call
 * instead of being kept.
 */
#include "foundation/data/UniformInfoGameData.h"

#include "engine/assets/Reflection.h"
#include "foundation/data/TableText.h"

namespace Dataset {

std::string UniformInfoGameData::lockedText() const {
    return TableText::Translate(lockedTextKey);
}

std::string UniformInfoGameData::unlockedText() const {
    return TableText::Translate(unlockedTextKey);
}

const engine::FieldList<UniformInfoGameData>& UniformInfoGameData::Fields() {
    using Row = UniformInfoGameData;
    // Built once, on the first call, and then shared by reference for the rest of the process.
    // lockedText and unlockedText are computed by functions and have no storage to write into,
    // hence ReadOnly.
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("nameKey", &Row::nameKey)
                                 .Add("lockedTextKey", &Row::lockedTextKey)
                                 .Add("unlockedTextKey", &Row::unlockedTextKey)
                                 .Add("concept", &Row::conceptName)
                                 .Add("increasePriceRate", &Row::increasePriceRate)
                                 .Add("acquireType", &Row::acquireType)
                                 .Add("acquireKey", &Row::acquireKey)
                                 .ReadOnly("name", &Row::name)
                                 .ReadOnly("lockedText", &Row::lockedText)
                                 .ReadOnly("unlockedText", &Row::unlockedText);
    return list;
}

} // namespace Dataset
