#include "engine/core/GameObject.h"

#include "engine/core/Cancellation.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void FreeDestroyed();
void RunPendingDestroys();

namespace {

std::vector<Ref<Object>>& PendingDestroys() {
    static std::vector<Ref<Object>> pending;
    return pending;
}

// Destroyed objects and components wait here until the end of the frame, so that code still running in one of
// their hooks never touches freed memory. Handles to them read null at once.
std::vector<std::unique_ptr<GameObject>>& Graveyard() {
    static std::vector<std::unique_ptr<GameObject>> dead;
    return dead;
}

std::vector<std::unique_ptr<Component>>& ComponentGraveyard() {
    static std::vector<std::unique_ptr<Component>> dead;
    return dead;
}

const bool registered = Runtime::RegisterReset(
    "GameObject", [] { RunPendingDestroys(); }, Runtime::Phase::Engine);

} // namespace

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateImpl(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateImpl(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* object = owned.get();
    object->name = std::move(name);
    object->transform = transform.get();
    transform->gameObject = object;
    transform->awoken = true;
    object->components.push_back(std::move(transform));
    if (parent != nullptr) {
        GameObject* p = parent->GetGameObject();
        object->parent = p;
        object->scene = p->scene;
        p->children.push_back(std::move(owned));
        object->transform->OnTransformParentChanged(nullptr, false);
    } else {
        Scene* scene = SceneManager::EnsureActiveScene();
        object->scene = scene;
        scene->roots.push_back(std::move(owned));
    }
    return object;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* node = this; node != nullptr; node = node->parent) {
        if (!node->activeSelf || node->destroying) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value || destroying) {
        return;
    }
    bool before = ActiveInHierarchy();
    activeSelf = value;
    bool after = ActiveInHierarchy();
    if (before != after) {
        PropagateActivation(after);
    }
}

void GameObject::PropagateActivation(bool nowActive) {
    Ref<GameObject> self(this);
    // Copy the list: a hook may add components to this object.
    std::vector<Ref<Component>> list;
    for (auto& component : components) {
        list.emplace_back(component.get());
    }
    for (auto& ref : list) {
        Component* component = ref.Get();
        if (component == nullptr || !self || ActiveInHierarchy() != nowActive) {
            continue;
        }
        if (nowActive) {
            Lifecycle::Awaken(component);
        } else {
            Lifecycle::CallDisable(component);
        }
    }
    if (!self) {
        return;
    }
    std::vector<Ref<GameObject>> kids;
    for (auto& child : children) {
        kids.emplace_back(child.get());
    }
    for (auto& kid : kids) {
        // A child that is itself inactive sees no change.
        if (kid && kid->activeSelf) {
            kid->PropagateActivation(nowActive);
        }
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!component) {
        throw std::invalid_argument("AddComponent of a null component");
    }
    Component* raw = component.get();
    raw->gameObject = this;
    components.push_back(std::move(component));
    Lifecycle::Register(raw);
    if (ActiveInHierarchy()) {
        Lifecycle::Awaken(raw);
    }
}

void GameObject::VisitSubtree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    if (destroying || (!includeInactive && !ActiveInHierarchy())) {
        return;
    }
    // Explicit stack so deep hierarchies cannot overflow the call stack.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* node = stack.back();
        stack.pop_back();
        if (!visit(*node)) {
            return;
        }
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
            const GameObject* child = it->get();
            if (!child->destroying && (includeInactive || child->activeSelf)) {
                stack.push_back(child);
            }
        }
    }
}

void GameObject::SetSceneRecursive(Scene* value) {
    scene = value;
    for (auto& child : children) {
        child->SetSceneRecursive(value);
    }
}

std::unique_ptr<GameObject> GameObject::TryDetachFromOwner() {
    if (parent == nullptr && scene == nullptr) {
        return nullptr; // its scene is gone and has handed it over already
    }
    auto& siblings = parent != nullptr ? parent->children : scene->roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) {
        return nullptr; // already handed over by a parent that died first
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& siblings = parent != nullptr ? parent->children : scene->roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) {
        throw std::logic_error("game object missing from its owner");
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    parent = nullptr;
    return owned;
}

void GameObject::AttachTo(GameObject* newParent, int index, std::unique_ptr<GameObject> self) {
    // The caller detached this object; without a parent it stays a root of its own scene.
    if (newParent != nullptr) {
        SetSceneRecursive(newParent->scene);
    }
    auto& siblings = newParent != nullptr ? newParent->children : scene->roots;
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    parent = newParent;
    siblings.insert(siblings.begin() + index, std::move(self));
}

CancellationToken GameObject::GetCancellationTokenOnDestroy() {
    if (!destroySource) {
        destroySource = std::make_unique<CancellationSource>();
        if (destroying || IsDestroyed()) {
            destroySource->Cancel();
        }
    }
    return destroySource->Token();
}

void GameObject::DestroyNow() {
    if (destroying) {
        return;
    }
    // Active as the hooks last saw it: an ancestor being destroyed right now does not count.
    bool wasActive = true;
    for (const GameObject* node = this; node != nullptr; node = node->parent) {
        wasActive = wasActive && node->activeSelf;
    }
    destroying = true;

    // Every loop below walks a snapshot of handles: a hook may destroy or add objects and components anywhere,
    // this object's parent included.
    std::vector<Ref<GameObject>> kids;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        kids.emplace_back(it->get());
    }
    // Children first, so a parent's OnDestroy sees its subtree gone.
    for (auto& kid : kids) {
        if (kid) {
            kid->DestroyNow();
        }
    }
    std::vector<Ref<Component>> parts;
    for (auto& component : components) {
        parts.emplace_back(component.get());
    }
    if (wasActive) {
        for (auto& part : parts) {
            if (part) {
                Lifecycle::CallDisable(part.Get());
            }
        }
    }
    for (auto& part : parts) {
        if (part) {
            part->destroying = true;
            Lifecycle::CallDestroy(part.Get());
        }
    }
    for (auto& component : components) {
        component->destroying = true;
        Lifecycle::Unregister(component.get());
        component->MarkDestroyed();
        component->CancelOwnTasks();
    }
    // Objects made under this one by its own hooks die with it; one still running its own destroy further up
    // the stack is only handed to the graveyard, and finishes there.
    while (!children.empty()) {
        GameObject* child = children.back().get();
        if (child->destroying) {
            Bury(std::move(children.back()));
            children.pop_back();
        } else {
            child->DestroyNow();
        }
    }
    MarkDestroyed();
    if (destroySource) {
        destroySource->Cancel();
    }
    // The memory goes at the end of the frame: a hook of this object may still be on the stack.
    if (std::unique_ptr<GameObject> owned = TryDetachFromOwner()) {
        Bury(std::move(owned));
    }
}

void GameObject::Bury(std::unique_ptr<GameObject> object) { Graveyard().push_back(std::move(object)); }

void GameObject::DestroyComponentNow(Component* component) {
    if (component->destroying) {
        return;
    }
    if (component == transform) {
        Log::Error("Cannot destroy the Transform of {}; destroy the game object instead", name);
        return;
    }
    component->destroying = true;
    Lifecycle::CallDisable(component);
    Lifecycle::CallDestroy(component);
    Lifecycle::Unregister(component);
    component->MarkDestroyed();
    component->CancelOwnTasks();
    auto it = std::find_if(components.begin(), components.end(), [&](const auto& p) { return p.get() == component; });
    if (it != components.end()) {
        ComponentGraveyard().push_back(std::move(*it));
        components.erase(it);
    }
}

void GameObject::Destroy(Object* object) {
    if (object == nullptr || object->IsDestroyed()) {
        return;
    }
    PendingDestroys().emplace_back(object);
}

void GameObject::DestroyImmediate(Object* object) {
    if (object == nullptr || object->IsDestroyed()) {
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->DestroyNow();
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        component->GetGameObject()->DestroyComponentNow(component);
    }
}

namespace {

// First active object of the loaded scenes, depth-first in sibling order, that the predicate accepts.
template <class Predicate> GameObject* FindFirstActive(Predicate accept) {
    for (Scene* scene : SceneManager::LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (GameObject* found = root->FindInSubtree(accept)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

GameObject* GameObject::FindInSubtree(const std::function<bool(const GameObject&)>& accept) const {
    const GameObject* found = nullptr;
    VisitSubtree(false, [&](const GameObject& node) {
        if (accept(node)) {
            found = &node;
            return false;
        }
        return true;
    });
    return const_cast<GameObject*>(found);
}

GameObject* GameObject::Find(std::string_view name) {
    return FindFirstActive([name](const GameObject& node) { return node.name == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindFirstActive([tag](const GameObject& node) { return node.tag == tag; });
}

// Runs the destroys requested this frame; the frame loop calls it at the end of the frame.
void RunPendingDestroys() {
    // Destroys requested from OnDestroy run in this same pass.
    for (size_t i = 0; i < PendingDestroys().size(); ++i) {
        Ref<Object> ref = PendingDestroys()[i];
        GameObject::DestroyImmediate(ref.Get());
    }
    PendingDestroys().clear();
    FreeDestroyed();
}

void FreeDestroyed() {
    // Freeing may run destructors that destroy more; take the lists first.
    for (int round = 0; round < 8 && (!Graveyard().empty() || !ComponentGraveyard().empty()); ++round) {
        auto objects = std::move(Graveyard());
        auto parts = std::move(ComponentGraveyard());
        Graveyard().clear();
        ComponentGraveyard().clear();
        parts.clear();
        objects.clear();
    }
}

} // namespace engine
