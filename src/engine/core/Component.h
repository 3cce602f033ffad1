#pragma once

#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;
class CancellationSource;
class CancellationToken;

// Base of every behaviour attached to a game object. The engine calls the lifecycle hooks in the frame order
// stated in Engine.cpp; order within one phase is creation order.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* GetGameObject() const { return gameObject; }
    Transform* GetTransform() const;
    const std::string& Name() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Cancelled when this component, or its object, is destroyed.
    CancellationToken GetCancellationTokenOnDestroy() const;

    // Name of the registered type (templates, debugging); empty for unregistered types.
    virtual std::string_view TypeName() const { return {}; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

    // Which hooks this type overrides is not knowable in C++, so the loop asks each component; a plain data
    // component (Transform, renderers) opts out to keep the per-frame lists short.
    virtual bool WantsFrameCallbacks() const { return true; }

private:
    friend class GameObject;
    friend class Lifecycle;

    void CancelOwnTasks();
    mutable std::shared_ptr<CancellationSource> destroySource;

    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enableCalled = false; // OnEnable ran and OnDisable has not yet
    bool destroying = false;
};

} // namespace engine
