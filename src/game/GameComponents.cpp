/*
 * Registers three component types with the engine's registry in one call, Splash first, then
 * Context and AudioManager, passing only types.
 */
#include "game/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/audio/AudioManager.h"
#include "game/root/Context.h"
#include "game/root/Splash.h"

namespace Core {

void RegisterGameComponents() {
    engine::ComponentRegistry::Register<Splash>();
    engine::ComponentRegistry::Register<Context>();
    engine::ComponentRegistry::Register<AudioManager>();
}

} // namespace Core
