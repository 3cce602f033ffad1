#include "game/services/EquipmentState.h"

#include "engine/assets/Reflection.h"
#include "foundation/data/EquipmentInfoGameData.h"
#include "foundation/data/GradeGroupInfoGameData.h"

#include <utility>

EquipmentState::EquipmentState(std::string equipmentKey, Dataset::EquipmentGrade pieceGrade)
    : key(std::move(equipmentKey)), grade(pieceGrade) {
    Init();
}

void EquipmentState::Init() {
    info = Dataset::EquipmentInfoGameData::Get(key);
    gradeInfo = Dataset::GradeGroupInfoGameData::GetGradeInfo(grade, upgradeCount);
}

const engine::FieldList<EquipmentState>& EquipmentState::Fields() {
    using Row = EquipmentState;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("level", &Row::level)
                                 .Add("upgradeCount", &Row::upgradeCount)
                                 .Add("isEquipped", &Row::isEquipped)
                                 .Add("grade", &Row::grade);
    return list;
}
