#pragma once

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Component.h"

#include <concepts>

namespace engine {

class GameObject;
class Transform;

// Copies an existing object and its subtree, as the game clones pooled objects: names, active flags, tags,
// layers, transforms and every registered component with its field values, read and written through the field
// lists. References to objects inside the copied tree point to their copies; references outside it are kept.
// Components of unregistered types are left out with a warning.
//
// With a parent the copy keeps the original's local position, rotation and scale under it; without one it becomes
// a root of the active scene at the original's world position and rotation. The root is named with the suffix
// "(Clone)" and is held inactive until every field is set, so Awake sees a finished copy. Null for a destroyed
// original.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

// The copy's counterpart of `original`, after copying its whole game object; null when that type is not copied.
Component* InstantiateComponent(const Component& original, Transform* parent = nullptr);

template <class T>
requires std::derived_from<T, Component> T* Instantiate(const T& original, Transform* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(original, parent));
}

} // namespace engine
