#include "foundation/data/AbilityInfoGameData.h"

namespace Dataset {

std::string AbilityInfoGameData::GetKey() const {
    return std::string(engine::EnumToName(key));
}

const AbilityInfoGameData* AbilityInfoGameData::Get(AbilityType type) {
    return Get(engine::EnumToName(type));
}

const engine::FieldList<AbilityInfoGameData>& AbilityInfoGameData::Fields() {
    using Row = AbilityInfoGameData;
    static const auto list = engine::FieldList<Row>().Add("key", &Row::key).Add("descriptionKey", &Row::descriptionKey);
    return list;
}

} // namespace Dataset
