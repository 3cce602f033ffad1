/*
 * Lists the group's two sorting values under their text names in one field list, built on the
 * first call.
 */
#include "engine/render/SortingGroup.h"

#include "engine/assets/Reflection.h"

namespace engine {

const FieldList<SortingGroup>& SortingGroup::Fields() {
    static const auto list = FieldList<SortingGroup>()
                                 .Add("sortingLayerName", &SortingGroup::sortingLayerName)
                                 .Add("sortingOrder", &SortingGroup::sortingOrder);
    return list;
}

} // namespace engine
