#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {
namespace {

struct SceneState {
    std::map<std::string, SceneBuilder, std::less<>> builders;
    std::vector<std::unique_ptr<Scene>> scenes; // load order
    Scene* active = nullptr;
    std::unique_ptr<Scene> survivors;
    std::vector<std::shared_ptr<AsyncOperation>> loads;
};

SceneState& S() {
    static SceneState state;
    return state;
}

// Every scene and its objects, every registered builder and every sceneLoaded listener: each run registers its own.
void UnloadEverything() {
    auto& state = S();
    state.loads.clear();
    std::vector<std::unique_ptr<Scene>> old;
    old.swap(state.scenes);
    state.active = nullptr;
    old.clear();
    state.survivors.reset();
    state.builders.clear();
    SceneManager::sceneLoaded.Clear();
}

const bool registered = Runtime::RegisterReset("SceneManager", UnloadEverything, Runtime::Phase::Engine);

} // namespace

Event<Scene*> SceneManager::sceneLoaded;

Scene::~Scene() {
    // Roots in reverse creation order. A hook may add roots or destroy others, and a root already running its
    // own destroy further up the stack only leaves the list; the bound guards against hooks that keep adding.
    for (int round = 0; round < 16 && !roots.empty(); ++round) {
        std::vector<Ref<GameObject>> snapshot;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
            snapshot.emplace_back(it->get());
        }
        for (auto& root : snapshot) {
            if (root && !root->destroying) {
                GameObject::DestroyImmediate(root.Get());
            }
        }
        for (auto it = roots.begin(); it != roots.end();) {
            if ((*it)->destroying) {
                // It outlives this scene while it finishes its destroy: it must not reach back into it.
                (*it)->SetSceneRecursive(nullptr);
                GameObject::Bury(std::move(*it));
                it = roots.erase(it);
            } else {
                ++it;
            }
        }
    }
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (const auto& root : roots) {
        if (!root->destroying) {
            out.push_back(root.get());
        }
    }
    return out;
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    S().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) { return S().builders.find(name) != S().builders.end(); }

Scene* SceneManager::Activate(const std::string& name) {
    auto& state = S();
    auto it = state.builders.find(name);
    if (it == state.builders.end()) {
        Log::Error("Scene '{}' is not registered", name);
        return nullptr;
    }
    SceneBuilder builder = it->second; // a builder may re-register scenes
    std::vector<std::unique_ptr<Scene>> old;
    old.swap(state.scenes);
    for (auto& replaced : old) {
        replaced->loaded = false;
    }
    // The new scene is active before the old ones go, so an object made by an OnDestroy lands in it rather
    // than in a stray scene of its own.
    state.scenes.push_back(std::make_unique<Scene>(name));
    Scene* scene = state.scenes.back().get();
    state.active = scene;
    old.clear(); // destroys every object of the replaced scenes
    builder(*scene);
    sceneLoaded.Invoke(scene);
    return scene;
}

Scene* SceneManager::LoadScene(std::string_view name) { return Activate(std::string(name)); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::string(name);
    if (!IsRegistered(name)) {
        Log::Error("Scene '{}' is not registered", name);
        op->done = true;
        return op;
    }
    S().loads.push_back(op);
    return op;
}

void SceneManager::AdvanceLoads() {
    auto& loads = S().loads;
    if (loads.empty()) {
        return;
    }
    // One load at a time, in request order, as the platform queues them.
    std::shared_ptr<AsyncOperation> op = loads.front();
    if (op->progress < 0.9f) {
        op->progress = std::min(0.9f, op->progress + 0.9f / kLoadFrames);
        return;
    }
    if (!op->allowActivation) {
        return;
    }
    loads.erase(loads.begin());
    Activate(op->sceneName);
    op->progress = 1.0f;
    op->done = true;
    op->completed.Invoke();
}

Scene* SceneManager::EnsureActiveScene() {
    auto& state = S();
    if (state.active == nullptr) {
        state.scenes.push_back(std::make_unique<Scene>("Untitled"));
        state.active = state.scenes.back().get();
    }
    return state.active;
}

Scene* SceneManager::GetActiveScene() { return EnsureActiveScene(); }

Scene* SceneManager::DontDestroyScene() {
    auto& state = S();
    if (!state.survivors) {
        state.survivors = std::make_unique<Scene>(std::string(kDontDestroyOnLoad));
    }
    return state.survivors.get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (Scene* scene : LoadedScenes()) {
        if (scene->Name() == name) {
            return scene;
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& scene : S().scenes) {
        out.push_back(scene.get());
    }
    if (S().survivors) {
        out.push_back(S().survivors.get());
    }
    return out;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    // Only roots move, as on the platform; a child is carried by moving its root.
    GameObject* root = object->GetTransform()->Root()->GetGameObject();
    Scene* target = DontDestroyScene();
    if (root->scene == target) {
        return;
    }
    auto owned = root->DetachFromOwner();
    root->SetSceneRecursive(target);
    target->roots.push_back(std::move(owned));
}

void SceneManager::UnloadAll() {
    UnloadEverything();
}

} // namespace engine
