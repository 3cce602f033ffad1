/*
 * Turns a stage product's coin texts into amounts and wraps the row as a weighted entry for a
 * random pick. The row keeps only the texts, and each price method converts its text again when
 * called. In the field list unlockPrice is the stored text and UnlockPrice the converted amount;
 * such pairs differ only in the case of the first letter.
 */
#include "foundation/data/StageProductData.h"

#include "engine/assets/Reflection.h"
#include "engine/text/CultureInfo.h"
#include "foundation/util/DataUtil.h"

namespace Dataset {

double StageProductData::UnlockPrice() const {
    return Utils::DataUtil::ToCoinValue(unlockPrice, engine::CultureInfo::Invariant());
}

double StageProductData::BasePrice() const {
    return Utils::DataUtil::ToCoinValue(basePrice, engine::CultureInfo::Invariant());
}

double StageProductData::BaseLevelUpPrice() const {
    return Utils::DataUtil::ToCoinValue(baseLevelUpPrice, engine::CultureInfo::Invariant());
}

Utils::WeightRandom::WeightData<const StageProductData*> StageProductData::ToWeightData() const {
    // The function captures nothing and reads the weight from the row it is given, so the entry
    // follows the row's current weight. A null row weighs 0.
    return {this, [](const StageProductData* const& row) { return row != nullptr ? row->weight : 0; }};
}

const engine::FieldList<StageProductData>& StageProductData::Fields() {
    using Row = StageProductData;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("baseRequireTime", &Row::baseRequireTime)
                                 .Add("upgradeValues", &Row::upgradeValues)
                                 .Add("additionalStationGrades", &Row::additionalStationGrades)
                                 .Add("weight", &Row::weight)
                                 .Add("unlockPrice", &Row::unlockPrice)
                                 .Add("basePrice", &Row::basePrice)
                                 .Add("baseLevelUpPrice", &Row::baseLevelUpPrice)
                                 .ReadOnly("UnlockPrice", &Row::UnlockPrice)
                                 .ReadOnly("BasePrice", &Row::BasePrice)
                                 .ReadOnly("BaseLevelUpPrice", &Row::BaseLevelUpPrice);
    return list;
}

} // namespace Dataset
