#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <functional>
#include <string>

namespace engine {
class ObjectTemplate;
}

// Registry of every QVSingleton type's static state, so a test can start from a fresh process state.
class QVSingletonRegistry {
public:
    static void AddReset(std::function<void()> reset);
    static void ResetAll();
    // Instantiates the template "QVSingleton/{name}" when the content has one; null otherwise.
    static engine::GameObject* InstantiateTemplate(const std::string& fullTypeName);
};

// Base of the managers that create themselves on first use (QVNative, AdsManager, ConfigManager, ...). T names
// itself with a static FullTypeName(), the name its template and bare object carry.
template <class T> class QVSingleton : public engine::Component {
public:
    static T* Instance() {
        EnsureRegistered();
        if (applicationIsQuitting || engine::Application::IsQuitting()) {
            return nullptr;
        }
        if (instance) {
            return instance.Get();
        }
        if (T* found = engine::SceneManager::FindObjectOfType<T>()) {
            instance = found;
            engine::SceneManager::DontDestroyOnLoad(found->GetGameObject());
            return found;
        }
        const std::string name = T::FullTypeName();
        if (engine::GameObject* copy = QVSingletonRegistry::InstantiateTemplate(name)) {
            if (T* carried = copy->GetComponent<T>()) {
                instance = carried;
                engine::SceneManager::DontDestroyOnLoad(copy);
                return carried;
            }
            // A template without the manager is useless here; it must not linger in the scene.
            engine::GameObject::Destroy(copy);
        }
        engine::GameObject* bare = engine::GameObject::Create(name);
        T* made = bare->AddComponent<T>();
        instance = made;
        engine::SceneManager::DontDestroyOnLoad(bare);
        return made;
    }

    static bool IsNull() { return !instance; }

    // Forces creation at a chosen moment: Instance()->Touch().
    void Touch() {}

protected:
    // The creation hook; subclasses that override it call this first.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!instance) {
            instance = self;
            engine::SceneManager::DontDestroyOnLoad(GetGameObject());
        } else if (instance.Get() != self) {
            engine::GameObject::Destroy(GetGameObject());
        }
    }

    void OnApplicationQuit() override {
        instance.Reset();
        applicationIsQuitting = true;
    }

private:
    static void EnsureRegistered() {
        if (!registered) {
            registered = true;
            QVSingletonRegistry::AddReset([] {
                instance.Reset();
                applicationIsQuitting = false;
            });
        }
    }

    static inline engine::Ref<T> instance;
    static inline bool applicationIsQuitting = false;
    static inline bool registered = false;
};
