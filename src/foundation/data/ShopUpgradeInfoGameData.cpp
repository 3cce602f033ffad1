#include "foundation/data/ShopUpgradeInfoGameData.h"

#include "foundation/data/StageUpgradeData.h"

namespace Dataset {

std::string ShopUpgradeInfoGameData::GetKey() const {
    return std::string(engine::EnumToName(key));
}

const ShopUpgradeInfoGameData* ShopUpgradeInfoGameData::Get(ShopUpgradeType type) {
    return Get(engine::EnumToName(type));
}

const engine::FieldList<ShopUpgradeInfoGameData>& ShopUpgradeInfoGameData::Fields() {
    using Row = ShopUpgradeInfoGameData;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("nameKey", &Row::nameKey)
                                 .Add("descriptionKey", &Row::descriptionKey);
    return list;
}

} // namespace Dataset
