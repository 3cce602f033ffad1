/*
 * Registers the component types before the scenes whose templates are built from them, and passes
 * the broken-scene callback on to the scene registration, its only user.
 */
#include "game/root/Registration.h"

#include "foundation/FoundationComponents.h"
#include "game/GameComponents.h"
#include "game/root/GameScenes.h"
#include "stage/StageComponents.h"
#include "ui/UIComponents.h"

#include <utility>

namespace Core {

void RegisterAll(std::function<void(const std::string& sceneName)> onBrokenScene) {
    RegisterFoundationComponents();
    RegisterGameComponents();
    RegisterStageComponents();
    RegisterUIComponents();
    RegisterGameScenes(std::move(onBrokenScene));
}

} // namespace Core
