/*
 * Resolves what a special-customer row stores only as keys: the ability type into its row of the
 * ability table, and the two text keys into localised texts. The row keeps none of these results,
 * so each call asks again. The field list carries the stored keys as ordinary fields and the
 * resolved texts as read-only ones.
 */
#include "foundation/data/SpecialCustomerInfoGameData.h"

#include "engine/assets/Reflection.h"
#include "foundation/data/AbilityInfoGameData.h"
#include "foundation/data/TableText.h"

namespace Dataset {

const AbilityInfoGameData* SpecialCustomerInfoGameData::AbilityInfo() const {
    return AbilityInfoGameData::Get(abilityType);
}

std::string SpecialCustomerInfoGameData::lockedText() const {
    return TableText::Translate(lockedTextKey);
}

std::string SpecialCustomerInfoGameData::unlockedText() const {
    return TableText::Translate(unlockedTextKey);
}

const engine::FieldList<SpecialCustomerInfoGameData>& SpecialCustomerInfoGameData::Fields() {
    using Row = SpecialCustomerInfoGameData;
    // A new stored member needs its own Add here to be part of the list; AbilityInfo() is reached
    // only from code.
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("nameKey", &Row::nameKey)
                                 .Add("lockedTextKey", &Row::lockedTextKey)
                                 .Add("unlockedTextKey", &Row::unlockedTextKey)
                                 .Add("characterKey", &Row::characterKey)
                                 .Add("abilityType", &Row::abilityType)
                                 .Add("abilityValue", &Row::abilityValue)
                                 .ReadOnly("name", &Row::name)
                                 .ReadOnly("lockedText", &Row::lockedText)
                                 .ReadOnly("unlockedText", &Row::unlockedText);
    return list;
}

} // namespace Dataset
