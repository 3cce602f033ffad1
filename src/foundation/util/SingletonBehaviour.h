#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

namespace Utils {

// Base of the managers placed in a scene (Context, InGameManager, UIManager, ...). Instance finds the placed
// object and never creates one; a second copy removes itself before its OnAwake.
template <class T> class SingletonBehaviour : public engine::Component {
public:
    static T* Instance() {
        EnsureRegistered();
        if (!instance) {
            // A search also registers, so a read before the creation hook keeps that object.
            instance = engine::SceneManager::FindObjectOfType<T>();
        }
        return instance.Get();
    }

    virtual bool IsDontDestroy() const { return true; }

protected:
    virtual void OnAwake() = 0;

    // Forgets the registered object, for a manager that destroys itself on purpose; Instance searches again.
    static void ClearInstance() { instance.Reset(); }

    // The creation hook.
    void Awake() override {
        EnsureRegistered();
        T* self = static_cast<T*>(this);
        if (!instance) {
            instance = self;
            if (IsDontDestroy()) {
                engine::SceneManager::DontDestroyOnLoad(GetGameObject());
            }
        } else if (instance.Get() != self) {
            engine::GameObject::Destroy(GetGameObject());
            return;
        }
        OnAwake();
    }

private:
    static void EnsureRegistered() {
        static const bool registered =
            engine::Runtime::RegisterReset("SingletonBehaviour " + engine::TypeName<T>(), [] { instance.Reset(); });
        (void)registered;
    }

    static inline engine::Ref<T> instance;
};

} // namespace Utils
