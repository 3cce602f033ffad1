/*
 * Registers UIManager with the engine's component registry, the one type this function adds.
 */
#include "ui/framework/FrameworkComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "ui/framework/UIManager.h"

namespace UI {

void RegisterFrameworkComponents() {
    engine::ComponentRegistry::Register<UIManager>();
}

} // namespace UI
