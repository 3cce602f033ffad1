#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class Transform;
class CancellationSource;
class CancellationToken;

// A node of the scene graph. Roots are owned by their scene, children by their parent; code that keeps one
// across frames holds a Ref<GameObject>.
class GameObject : public Object {
public:
    ~GameObject() override;

    // Created active, in the active scene (or under parent, in the parent's scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Same, with a Transform subclass (RectTransform for UI) in place of the plain transform.
    template <class TTransform> static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
        return CreateImpl(std::move(name), parent, std::make_unique<TTransform>());
    }

    Transform* GetTransform() const { return transform; }
    Scene* GetScene() const { return scene; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);

    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    // Adds an already built component (the template instantiator builds them by type name).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const {
        for (const auto& component : components) {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && !component->destroying) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T> bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& component : components) {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && !component->destroying) {
                out.push_back(typed);
            }
        }
        return out;
    }
    // Self first, then children depth-first in sibling order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& node) {
            found = node.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const GameObject& node) {
            for (T* typed : node.GetComponents<T>()) {
                out.push_back(typed);
            }
            return true;
        });
        return out;
    }
    // Self first, then each parent up to the root (active objects only, as on the platform).
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* node = this; node != nullptr; node = node->parent) {
            if (!node->ActiveInHierarchy()) {
                continue;
            }
            if (T* typed = node->GetComponent<T>()) {
                return typed;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    GameObject* Parent() const { return parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }

    CancellationToken GetCancellationTokenOnDestroy();

    // Destroy takes effect at the end of the frame; DestroyImmediate at once. Both accept a component too.
    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object);
    // First active object of that name in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    // Self or an active descendant, depth-first in sibling order, that the predicate accepts.
    GameObject* FindInSubtree(const std::function<bool(const GameObject&)>& accept) const;

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Lifecycle;

    GameObject() = default;
    static GameObject* CreateImpl(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
    void AttachComponent(std::unique_ptr<Component> component);
    // Visits self then descendants; visit returns false to stop. Skips inactive subtrees unless asked.
    void VisitSubtree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;
    void PropagateActivation(bool nowActive);
    void SetSceneRecursive(Scene* value);
    void DestroyNow();
    void DestroyComponentNow(Component* component);
    std::unique_ptr<GameObject> DetachFromOwner();
    std::unique_ptr<GameObject> TryDetachFromOwner();
    // Keeps a destroyed object's memory until the end of the frame.
    static void Bury(std::unique_ptr<GameObject> object);
    void AttachTo(GameObject* newParent, int index, std::unique_ptr<GameObject> self);

    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool destroying = false;
    Transform* transform = nullptr;
    Scene* scene = nullptr;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> children;
    std::unique_ptr<CancellationSource> destroySource;
};

template <class T> T* Component::GetComponent() const { return gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject->GetComponentInParent<T>(); }

} // namespace engine
