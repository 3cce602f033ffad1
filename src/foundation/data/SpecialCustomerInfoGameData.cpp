#include "foundation/data/SpecialCustomerInfoGameData.h"

#include "foundation/data/AbilityInfoGameData.h"

namespace Dataset {

const AbilityInfoGameData* SpecialCustomerInfoGameData::AbilityInfo() const {
    return AbilityInfoGameData::Get(abilityType);
}

const engine::FieldList<SpecialCustomerInfoGameData>& SpecialCustomerInfoGameData::Fields() {
    using Row = SpecialCustomerInfoGameData;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("nameKey", &Row::nameKey)
                                 .Add("lockedTextKey", &Row::lockedTextKey)
                                 .Add("unlockedTextKey", &Row::unlockedTextKey)
                                 .Add("characterKey", &Row::characterKey)
                                 .Add("abilityType", &Row::abilityType)
                                 .Add("abilityValue", &Row::abilityValue);
    return list;
}

} // namespace Dataset
