/*
 * Hands the component registry one type, RectArea, through a single templated call.
 */
#include "foundation/util/UtilComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "foundation/util/RectArea.h"

namespace Utils {

void RegisterUtilComponents() {
    engine::ComponentRegistry::Register<RectArea>();
}

} // namespace Utils
