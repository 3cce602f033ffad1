/*
 * Registers QVNative and Utils::RectArea with the engine's component registry in a single call.
 */
#include "foundation/FoundationComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "foundation/framework/QVNative.h"
#include "foundation/util/RectArea.h"

void RegisterFoundationComponents() {
    engine::ComponentRegistry::Register<QVNative>();
    engine::ComponentRegistry::Register<Utils::RectArea>();
}
