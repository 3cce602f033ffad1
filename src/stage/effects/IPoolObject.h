#pragma once

#include "foundation/resources/PoolType.h"

namespace engine {
class Component;
class GameObject;
class Transform;
} // namespace engine

// Something the stage's pools hand out and take back: customers, unlock boxes and effects. The pool moves and
// toggles the object of PoolComponent(); Reset runs on every take, after the object is active and placed under
// the group of objects in use, before it is moved to the asked position.
class IPoolObject {
public:
    virtual ~IPoolObject() = default;

    // The pooled component itself (the pool watches its life: a destroyed one is never handed out).
    virtual engine::Component& PoolComponent() = 0;
    engine::GameObject* PoolGameObject();
    // The scene object's transform unless a kind moves another.
    virtual engine::Transform* PoolTransform();
    virtual PoolType GetPoolType() const = 0;
    virtual void Reset() = 0;
};
