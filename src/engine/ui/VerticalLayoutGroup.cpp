/*
 * Exposes the fields inherited from HorizontalOrVerticalLayoutGroup and adds none of its own.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/assets/Reflection.h"

namespace engine {

const FieldList<VerticalLayoutGroup>& VerticalLayoutGroup::Fields() {
    static const auto list = FieldList<VerticalLayoutGroup>().Include(HorizontalOrVerticalLayoutGroup::Fields());
    return list;
}

} // namespace engine
