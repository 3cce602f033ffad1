/*
 * Builds the component's field list once, taking the shared base's fields and adding none of its
 * own.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/assets/Reflection.h"

namespace engine {

const FieldList<HorizontalLayoutGroup>& HorizontalLayoutGroup::Fields() {
    static const auto list = FieldList<HorizontalLayoutGroup>().Include(HorizontalOrVerticalLayoutGroup::Fields());
    return list;
}

} // namespace engine
