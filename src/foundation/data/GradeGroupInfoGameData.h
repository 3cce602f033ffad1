#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/EquipmentGrade.h"
#include "foundation/data/GameData.h"
#include "foundation/data/GradeInfo.h"
#include "foundation/data/KeyedRow.h"
#include "foundation/data/NamedRow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dataset {

// The steps of one equipment grade; the id is the grade's member name ("Rare").
struct GradeGroupInfoGameData : Table::GameData<GradeGroupInfoGameData>,
                                Table::KeyedRow<EquipmentGrade>,
                                Table::NamedRow {
    // One step per merge count, from 0.
    std::vector<GradeInfo> gradeInfos;

    using GameData::Get;
    static const GradeGroupInfoGameData* Get(EquipmentGrade grade);
    // The step of a piece of that grade and merge count. Null, with an error line, when the grade has no row or
    // no such step: callers must not build a piece on it.
    static const GradeInfo* GetGradeInfo(EquipmentGrade grade, std::int32_t upgradeCount);

    static const engine::FieldList<GradeGroupInfoGameData>& Fields();
};

} // namespace Dataset
