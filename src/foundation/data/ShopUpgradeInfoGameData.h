#pragma once

#include "engine/Reflection.h"
#include "foundation/data/GameData.h"
#include "foundation/data/ShopUpgradeType.h"

#include <string>

namespace Dataset {

struct StageUpgradeData;

// Name and description of one kind of stage upgrade; the id is the kind's member name ("AddNewEmployee").
struct ShopUpgradeInfoGameData : Table::GameData<ShopUpgradeInfoGameData> {
    ShopUpgradeType key = ShopUpgradeType::IncreaseEmployeeSpeed;
    std::string nameKey;
    std::string descriptionKey;

    std::string GetKey() const;

    using GameData::Get;
    static const ShopUpgradeInfoGameData* Get(ShopUpgradeType type);

    static const engine::FieldList<ShopUpgradeInfoGameData>& Fields();
};

} // namespace Dataset
