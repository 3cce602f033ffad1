/*
 * Builds Outline's field list from Shadow's fields alone, adding none of its own.
 */
#include "engine/ui/Outline.h"

#include "engine/assets/Reflection.h"

namespace engine {

const FieldList<Outline>& Outline::Fields() {
    static const auto list = FieldList<Outline>().Include(Shadow::Fields());
    return list;
}

} // namespace engine
