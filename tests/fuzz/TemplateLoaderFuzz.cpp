// The object-template loader on any text: the tree check, then a build of the copy with every component type of
// the game registered, as a content template or a scene root is built. A broken template is refused or built
// without its bad parts, with log lines; nothing may crash, leak or trip a sanitizer, and a refused build leaves
// nothing in the scene.

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

std::size_t RootCount() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene != nullptr ? scene->GetRootGameObjects().size() : 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::shared_ptr<engine::ObjectTemplate> parsed =
        engine::ObjectTemplate::Parse(fuzz_support::AsText(data, size), "Prefabs/Fuzz");
    if (!parsed) {
        return 0;
    }
    const std::size_t before = RootCount();
    engine::GameObject* copy = engine::Instantiate(*parsed);
    if (copy == nullptr) {
        fuzz_support::Check(RootCount() == before, "a refused build left objects in the scene");
        return 0;
    }
    // A built copy's components may make objects of their own (a singleton's host); only the copy is checked.
    engine::GameObject::DestroyImmediate(copy);
    // A frame, as the game runs one after every change of its scene: deferred destroys happen and the engine
    // lets go of what the destroyed objects left behind, so one long run stays as small as the game does.
    engine::Engine::Step(1.0 / 60.0);
    return 0;
}
