#pragma once

#include <functional>
#include <string>

namespace Core {

// Every subsystem's component types, then the game's scenes: the one place their registrations are called, after
// each engine start (the game host and the game's test fixtures). A new subsystem folder brings its own
// registration function and adds its call here, in include order.
// onBrokenScene, when given, hears the name of each scene that could not be built.
void RegisterAll(std::function<void(const std::string& sceneName)> onBrokenScene = {});

} // namespace Core
