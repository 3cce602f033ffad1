/*
 * Lists the shadow's three settings by name in a table built on the first call and shared by every
 * later one.
 */
#include "engine/ui/Shadow.h"

#include "engine/assets/MathCodecs.h"

namespace engine {

const FieldList<Shadow>& Shadow::Fields() {
    static const auto list = FieldList<Shadow>()
                                 .Add("effectColor", &Shadow::effectColor)
                                 .Add("effectDistance", &Shadow::effectDistance)
                                 .Add("useGraphicAlpha", &Shadow::useGraphicAlpha);
    return list;
}

} // namespace engine
