/*
 * Finds the text row for a kind of stage upgrade and fills its description with the figures of one
 * stage's upgrade. The row supplies the wording, the StageUpgradeData the kind, rate and product
 * key, and the product table the product's name.
 */
#include "foundation/data/ShopUpgradeInfoGameData.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "foundation/data/ProductInfoGameData.h"
#include "foundation/data/StageUpgradeData.h"
#include "foundation/data/TableText.h"

#include <string>
#include <vector>

namespace Dataset {

const ShopUpgradeInfoGameData* ShopUpgradeInfoGameData::Get(ShopUpgradeType type) {
    return Get(engine::EnumToName(type));
}

std::string ShopUpgradeInfoGameData::GetDescription(const StageUpgradeData& upgradeData) const {
    const std::string text = description();
    // Tested first, so a description without a placeholder never reaches the warning about a
    // missing rate.
    if (text.find("{0}") == std::string::npos) {
        return text;
    }
    const bool productBound = upgradeData.type == ShopUpgradeType::IncreaseProductPrice ||
                              upgradeData.type == ShopUpgradeType::DecreaseProductionTime;
    if (!productBound && upgradeData.type != ShopUpgradeType::IncreaseAllProductPrice) {
        return text;
    }
    if (upgradeData.values.empty()) {
        engine::Log::Warning("{} upgrade has no rate to describe; its description stays unfilled.", GetKey());
        return text;
    }
    // Rates are stored as fractions: 0.5 becomes 50 before the percent sign is added. The empty
    // check above makes element 0 valid.
    const std::string rate = TableText::Float(upgradeData.values[0] * 100) + "%";
    if (!productBound) {
        return engine::Format::FormatComposite(text, {rate});
    }
    const ProductInfoGameData* product = ProductInfoGameData::Get(upgradeData.customKey);
    // Without a product row the raw key stands in for the name, so both placeholders still get a
    // value.
    return engine::Format::FormatComposite(text, {product ? product->name() : upgradeData.customKey, rate});
}

const engine::FieldList<ShopUpgradeInfoGameData>& ShopUpgradeInfoGameData::Fields() {
    using Row = ShopUpgradeInfoGameData;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("nameKey", &Row::nameKey)
                                 .Add("descriptionKey", &Row::descriptionKey)
                                 .ReadOnly("name", &Row::name)
                                 .ReadOnly("description", &Row::description);
    return list;
}

} // namespace Dataset
