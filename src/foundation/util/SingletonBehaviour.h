#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Utils {

// Base of the managers placed in a scene (Context, InGameManager, UIManager, ...). Instance finds the placed
// object and never creates one; a second copy removes itself before its OnAwake.
template <class T> class SingletonBehaviour : public engine::Component {
public:
    static T* Instance() {
        if (!instance) {
            // A search also registers, so a read before the creation hook keeps that object.
            instance = engine::SceneManager::FindObjectOfType<T>();
        }
        return instance.Get();
    }

    virtual bool IsDontDestroy() const { return true; }

protected:
    virtual void OnAwake() = 0;

    // The creation hook.
    void Awake() override {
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
    static inline engine::Ref<T> instance;
};

} // namespace Utils
