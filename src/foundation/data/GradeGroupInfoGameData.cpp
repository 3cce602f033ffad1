/*
 * Finds a grade's row by the enumeration member's name, then picks a step from it by merge count.
 * The returned pointer refers into the stored row, not to a copy.
 */
#include "foundation/data/GradeGroupInfoGameData.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"

namespace Dataset {

const GradeGroupInfoGameData* GradeGroupInfoGameData::Get(EquipmentGrade grade) {
    return Get(engine::EnumToName(grade));
}

const GradeInfo* GradeGroupInfoGameData::GetGradeInfo(EquipmentGrade grade, std::int32_t upgradeCount) {
    const GradeGroupInfoGameData* group = Get(grade);
    if (group == nullptr) {
        // Get has already logged the missing row.
        return nullptr;
    }
    // The negative test comes before the cast to an unsigned type. With three steps, 0 to 2 pass,
    // while 3 and -1 are logged and give null.
    if (upgradeCount < 0 || static_cast<std::size_t>(upgradeCount) >= group->gradeInfos.size()) {
        engine::Log::Error("{} grade has no step {} (it has {}).", group->GetKey(), upgradeCount,
                           group->gradeInfos.size());
        return nullptr;
    }
    return &group->gradeInfos[static_cast<std::size_t>(upgradeCount)];
}

const engine::FieldList<GradeGroupInfoGameData>& GradeGroupInfoGameData::Fields() {
    using Row = GradeGroupInfoGameData;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("nameKey", &Row::nameKey)
                                 .Add("gradeInfos", &Row::gradeInfos)
                                 .ReadOnly("name", &Row::name);
    return list;
}

} // namespace Dataset
