/*
 * Both accessors build on PoolComponent, so a pooled kind need only supply its component.
 */
#include "stage/effects/IPoolObject.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

engine::GameObject* IPoolObject::PoolGameObject() {
    return PoolComponent().GetGameObject();
}

engine::Transform* IPoolObject::PoolTransform() {
    return PoolGameObject()->GetTransform();
}
