/*
 * Adds ReuseScroller to the engine's component registry; the function registers nothing else.
 */
#include "ui/scroller/ScrollerComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "ui/scroller/ReuseScroller.h"

namespace UI {

void RegisterScrollerComponents() {
    engine::ComponentRegistry::Register<ReuseScroller>();
}

} // namespace UI
