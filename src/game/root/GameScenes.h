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

// Registers the "Splash" and "Main" scenes; every engine start forgets them. Called from Core::RegisterAll.
// onBroken, when given, hears the name of each scene that BuildScene could not complete.
void RegisterGameScenes(std::function<void(const std::string& sceneName)> onBroken = {});
// Builds the scene's roots from content/Scenes/{sceneName}.json; false, with a log line, when it cannot.
bool BuildScene(const std::string& sceneName);

} // namespace Core
