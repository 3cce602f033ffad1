/*
 * Reads one constant by key through the inherited Get, which logs a missing key, and falls back to
 * a neutral value. Fields binds a row's three members to their JSON names.
 */
#include "foundation/data/ConstInfoGameData.h"

#include "engine/assets/Reflection.h"

namespace Dataset {

float ConstInfoGameData::GetValue(std::string_view key) {
    const ConstInfoGameData* row = Get(key);
    return row ? row->value : 0.0f;
}

std::string ConstInfoGameData::GetText(std::string_view key) {
    const ConstInfoGameData* row = Get(key);
    return row ? row->text : std::string();
}

const engine::FieldList<ConstInfoGameData>& ConstInfoGameData::Fields() {
    using Row = ConstInfoGameData;
    static const auto list =
        engine::FieldList<Row>().Add("key", &Row::key).Add("value", &Row::value).Add("text", &Row::text);
    return list;
}

} // namespace Dataset
