#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/DescribedRow.h"
#include "foundation/data/GameData.h"
#include "foundation/data/KeyedRow.h"
#include "foundation/data/NamedRow.h"
#include "foundation/data/ShopUpgradeType.h"

#include <string>

namespace Dataset {

struct StageUpgradeData;

// Name and description of one kind of stage upgrade; the id is the kind's member name ("AddNewEmployee").
struct ShopUpgradeInfoGameData : Table::GameData<ShopUpgradeInfoGameData>,
                                 Table::KeyedRow<ShopUpgradeType>,
                                 Table::NamedRow,
                                 Table::DescribedRow {
    using GameData::Get;
    static const ShopUpgradeInfoGameData* Get(ShopUpgradeType type);

    // The description with its amounts: {0} the rate as a percentage for IncreaseAllProductPrice; {0} the
    // product's name and {1} the rate for IncreaseProductPrice and DecreaseProductionTime. Other kinds, and
    // descriptions without {0}, come back as written.
    std::string GetDescription(const StageUpgradeData& upgradeData) const;

    static const engine::FieldList<ShopUpgradeInfoGameData>& Fields();
};

} // namespace Dataset
