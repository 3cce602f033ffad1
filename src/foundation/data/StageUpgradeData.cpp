/*
 * Converts an upgrade's price text to an amount on demand and lists the record's fields. Price is
 * read-only in the list because it is derived: the text is what is stored, and what
 * StageInfoGameData::GetUpgradeIndex compares.
 */
#include "foundation/data/StageUpgradeData.h"

#include "engine/assets/Reflection.h"
#include "engine/text/CultureInfo.h"
#include "foundation/util/DataUtil.h"

namespace Dataset {

double StageUpgradeData::Price() const {
    return Utils::DataUtil::ToCoinValue(priceText, engine::CultureInfo::Invariant());
}

const engine::FieldList<StageUpgradeData>& StageUpgradeData::Fields() {
    using Row = StageUpgradeData;
    static const auto list = engine::FieldList<Row>()
                                 .Add("type", &Row::type)
                                 .Add("customKey", &Row::customKey)
                                 .Add("values", &Row::values)
                                 .Add("priceText", &Row::priceText)
                                 .ReadOnly("Price", &Row::Price);
    return list;
}

} // namespace Dataset
