/*
 * Gives reflection the two fields of a sorting group by name, from one list built on the first
 * call.
 */
#include "engine/SortingGroup.h"

#include "engine/Reflection.h"

namespace engine {

const FieldList<SortingGroup>& SortingGroup::Fields() {
    static const auto list = FieldList<SortingGroup>()
                                 .Add("sortingLayerName", &SortingGroup::sortingLayerName)
                                 .Add("sortingOrder", &SortingGroup::sortingOrder);
    return list;
}

} // namespace engine
