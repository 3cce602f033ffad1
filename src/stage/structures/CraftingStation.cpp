#include "stage/structures/CraftingStation.h"

#include "engine/assets/Reflection.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/structures/UpgradeStation.h"

const engine::FieldList<CraftingStation>& CraftingStation::Fields() {
    static const engine::FieldList<CraftingStation> none;
    return none;
}

engine::Vector2Int CraftingStation::EnterCell() const {
    return cell + Utils::CoordinateUtil::ToVector(direction);
}

void CraftingStation::OnSetParent(UpgradeStation* station) {
    parent = station;
}
