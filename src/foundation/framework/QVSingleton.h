#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

#include <string>

namespace engine {
class ObjectTemplate;
}

// What the QVSingleton types share. Each type registers its own reset with the runtime.
class QVSingletonRegistry {
public:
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
        EnsureRegistered();
        T* self = static_cast<T*>(this);
        if (!instance) {
            instance = self;
            engine::SceneManager::DontDestroyOnLoad(GetGameObject());
        } else if (instance.Get() != self) {
            engine::GameObject::Destroy(GetGameObject());
        }
    }

    void OnApplicationQuit() override {
        EnsureRegistered();
        instance.Reset();
        applicationIsQuitting = true;
    }

private:
    // From every place that sets the statics, a placed manager's Awake included: a quit flag left set would
    // leave the next run in this process without its manager.
    static void EnsureRegistered() {
        static const bool registered = engine::Runtime::RegisterReset("QVSingleton " + engine::TypeName<T>(), [] {
            instance.Reset();
            applicationIsQuitting = false;
        });
        (void)registered;
    }

    static inline engine::Ref<T> instance;
    static inline bool applicationIsQuitting = false;
};
