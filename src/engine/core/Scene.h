#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene {
public:
    explicit Scene(std::string sceneName) : name(std::move(sceneName)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    bool IsLoaded() const { return loaded; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Transform;
    std::string name;
    bool loaded = true;
    std::vector<std::unique_ptr<GameObject>> roots;
};

// A scene load in progress. Progress climbs to 0.9 while loading and holds there until activation is
// allowed; then the scene is built and progress reads 1.
class AsyncOperation {
public:
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    bool AllowSceneActivation() const { return allowActivation; }
    void SetAllowSceneActivation(bool value) { allowActivation = value; }
    Event<> completed;

private:
    friend class SceneManager;
    std::string sceneName;
    float progress = 0;
    bool done = false;
    bool allowActivation = true;
};

using SceneBuilder = std::function<void(Scene&)>;

// Named scenes built by registered builder functions. Loading a scene replaces every loaded scene except the
// one holding objects marked to survive loads.
class SceneManager {
public:
    static constexpr std::string_view kDontDestroyOnLoad = "DontDestroyOnLoad";
    // Loads spread over this many frames, so a progress bar has something to show.
    static constexpr int kLoadFrames = 3;

    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool IsRegistered(std::string_view name);
    static Scene* LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static Scene* GetActiveScene();
    static Scene* GetSceneByName(std::string_view name);
    static std::vector<Scene*> LoadedScenes(); // load order, the survivors' scene last
    static void DontDestroyOnLoad(GameObject* object);

    // First component of the type on an active object of the loaded scenes.
    template <class T> static T* FindObjectOfType() {
        T* found = nullptr;
        for (Scene* scene : LoadedScenes()) {
            for (GameObject* root : scene->GetRootGameObjects()) {
                if ((found = root->GetComponentInChildren<T>(false)) != nullptr) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* scene : LoadedScenes()) {
            for (GameObject* root : scene->GetRootGameObjects()) {
                for (T* found : root->GetComponentsInChildren<T>(includeInactive)) {
                    out.push_back(found);
                }
            }
        }
        return out;
    }

    static Event<Scene*> sceneLoaded;

private:
    friend class Engine;
    friend class GameObject;
    static Scene* EnsureActiveScene();
    static Scene* DontDestroyScene();
    static void AdvanceLoads(); // end of frame
    static void UnloadAll();    // engine reset
    static Scene* Activate(const std::string& name);
};

} // namespace engine
