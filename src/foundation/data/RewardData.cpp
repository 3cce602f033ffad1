/*
 * Maps the three fields of a reward record by name, in one list built on the first call and shared
 * afterwards.
 */
#include "foundation/data/RewardData.h"

#include "engine/assets/Reflection.h"
namespace Dataset {

const engine::FieldList<RewardData>& RewardData::Fields() {
    static const auto list = engine::FieldList<RewardData>()
                                 .Add("key", &RewardData::key)
                                 .Add("amount", &RewardData::amount)
                                 .Add("type", &RewardData::type);
    return list;
}

} // namespace Dataset
