/*
 * Builds the field list for one step, which the grade row reads as an element of its gradeInfos.
 * upgradeValues is bound as a whole list and its length is not checked here, though its elements
 * have meaning by position.
 */
#include "foundation/data/GradeInfo.h"

#include "engine/assets/Reflection.h"
namespace Dataset {

const engine::FieldList<GradeInfo>& GradeInfo::Fields() {
    using Row = GradeInfo;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("maxLevel", &Row::maxLevel)
                                 .Add("baseIncreaseValue", &Row::baseIncreaseValue)
                                 .Add("baseLevelUpPrice", &Row::baseLevelUpPrice)
                                 .Add("upgradeValues", &Row::upgradeValues)
                                 .Add("upgradeType", &Row::upgradeType)
                                 .Add("upgradeRequireCount", &Row::upgradeRequireCount);
    return list;
}

} // namespace Dataset
