#include "game/root/GameScenes.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "foundation/save/Const.h"
#include "game/root/Context.h"
#include "game/root/Splash.h"

namespace Core {
namespace {

void BuildFromTemplate(const char* path) {
    auto found = engine::Resources::Load<engine::ObjectTemplate>(path);
    if (!found) {
        engine::Log::Error("Scene template {} is missing or broken", path);
        return;
    }
    engine::Instantiate(*found);
}

} // namespace

void RegisterGameComponents() {
    engine::ComponentRegistry::Register<Splash>();
    engine::ComponentRegistry::Register<Context>();
}

void RegisterGameScenes() {
    engine::SceneManager::RegisterScene(Splash::kSceneName, [](engine::Scene&) { BuildFromTemplate(Splash::kTemplatePath); });
    engine::SceneManager::RegisterScene(Const::SceneName::Main,
                                        [](engine::Scene&) { BuildFromTemplate("Prefabs/Scenes/Main"); });
}

} // namespace Core
