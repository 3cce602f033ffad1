/*
 * Builds the field list through which an equipment row is read, including the members it inherits
 * from its bases. The JSON name and the member name differ for "concept", so renaming the C++
 * member is harmless but changing the string breaks the binding.
 */
#include "foundation/data/EquipmentInfoGameData.h"

#include "engine/assets/Reflection.h"

namespace Dataset {

const engine::FieldList<EquipmentInfoGameData>& EquipmentInfoGameData::Fields() {
    using Row = EquipmentInfoGameData;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("nameKey", &Row::nameKey)
                                 .Add("descriptionKey", &Row::descriptionKey)
                                 .Add("partType", &Row::partType)
                                 .Add("concept", &Row::conceptName)
                                 .Add("abilityDatas", &Row::abilityDatas)
                                 .ReadOnly("name", &Row::name)
                                 .ReadOnly("description", &Row::description);
    return list;
}

} // namespace Dataset
