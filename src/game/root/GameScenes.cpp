/*
 * Turns a scene's JSON description into live root objects. RegisterGameScenes gives the scene
 * manager one builder per scene; when a scene loads, its builder calls BuildScene, which reads the
 * description and instantiates the listed templates in order. The details of a failure go to the
 * log, and onBroken hears only the scene's name.
 */
#include "game/root/GameScenes.h"

#include "engine/assets/JsonUtility.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/save/Const.h"
#include "game/root/Splash.h"

namespace Core {
namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

} // namespace

const engine::FieldList<SceneDescription>& SceneDescription::Fields() {
    static const auto list = engine::FieldList<SceneDescription>().Add("roots", &SceneDescription::roots);
    return list;
}

bool BuildScene(const std::string& sceneName) {
    std::string path = "Scenes/" + sceneName;
    auto file = engine::Resources::Load<engine::TextAsset>(path);
    std::optional<SceneDescription> scene = file ? engine::JsonUtility::FromJson<SceneDescription>(file->text)
                                                 : std::nullopt;
    if (!scene) {
        engine::Log::Error("Scene {} has no readable description at {}", sceneName, path);
        return false;
    }
    bool complete = true;
    for (const std::string& rootPath : scene->roots) {
        auto found = engine::Resources::Load<engine::ObjectTemplate>(rootPath);
        engine::GameObject* root = found ? engine::Instantiate(*found) : nullptr;
        // A failed root is skipped, so the later ones are still built and one pass logs each
        // broken template; the scene then stands incomplete and the result is false.
        if (root == nullptr) {
            engine::Log::Error("Scene {}: root template {} is missing or broken", sceneName, rootPath);
            complete = false;
            continue;
        }
        // Objects placed in a scene carry their own names, not a copy's.
        std::string name = root->Name();
        // "Root(Clone)" becomes "Root": 11 characters less the suffix's 7.
        if (name.ends_with(kCloneSuffix)) {
            root->SetName(name.substr(0, name.size() - kCloneSuffix.size()));
        }
    }
    return complete;
}

void RegisterGameScenes(std::function<void(const std::string& sceneName)> onBroken) {
    for (std::string name : {std::string(Splash::kSceneName), std::string(Const::SceneName::Main)}) {
        // The builder runs after this function has returned, so it holds copies; a reference to
        // the loop's name would dangle.
        engine::SceneManager::RegisterScene(name, [name, onBroken](engine::Scene&) {
            if (!BuildScene(name) && onBroken) {
                onBroken(name);
            }
        });
    }
}

} // namespace Core
