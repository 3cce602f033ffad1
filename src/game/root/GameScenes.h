#pragma once

#include "engine/assets/FieldListFwd.h"

#include <functional>
#include <string>
#include <vector>

namespace Core {

// A scene as content describes it: content/Scenes/{Name}.json lists the object templates that become the
// scene's root objects, in creation order (the root context first in "Main").
struct SceneDescription {
    std::vector<std::string> roots;
    static const engine::FieldList<SceneDescription>& Fields();
};

// Registers the game's component types with the template registry and the "Splash" and "Main" scenes. Call once
// after the engine starts. onBroken, when given, hears the name of each scene that BuildScene could not complete.
void RegisterGameComponents();
void RegisterGameScenes(std::function<void(const std::string& sceneName)> onBroken = {});
// Builds the scene's roots from content/Scenes/{sceneName}.json; false, with a log line, when it cannot.
bool BuildScene(const std::string& sceneName);

} // namespace Core
