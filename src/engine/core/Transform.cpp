/*
 * Works out world-space values from local position, Euler angles and scale, and edits the object
 * hierarchy. No world value is cached: each query climbs the parents up to the root, so a change
 * to an ancestor shows in the next call. The links themselves live in the game objects, with
 * parentless ones listed in the scene's roots; reparenting and reordering both detach the owning
 * pointer from its list and attach it again at an index. World positions rest on TransformPoint
 * and InverseTransformPoint, which must undo each other step by step.
 */
#include "engine/core/Transform.h"

#include "engine/assets/MathCodecs.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Counter-clockwise about z for positive degrees: (1, 0) turned by 90 gives (0, 1). z passes
// through.
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0.0f) {
        return v;
    }
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r);
    float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A y rotation of 180 degrees (how characters face the other way) mirrors x in the 2D world.
float MirrorX(const Vector3& euler) {
    // The sign and full turns drop out, so -180 and 540 both count as 180 and mirror; exactly 90
    // or 270 does not.
    float y = std::fmod(std::fabs(euler.y), 360.0f);
    return (y > 90.0f && y < 270.0f) ? -1.0f : 1.0f;
}

} // namespace

const FieldList<Transform>& Transform::Fields() {
    static const auto list = FieldList<Transform>()
                                 .Property("position", &Transform::LocalPosition, &Transform::SetLocalPosition)
                                 .Property("euler", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
                                 .Property("scale", &Transform::LocalScale, &Transform::SetLocalScale);
    return list;
}

Transform* Transform::Parent() const {
    GameObject* p = GetGameObject()->Parent();
    return p != nullptr ? p->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = GetGameObject();
    if (newParent == Parent()) {
        return;
    }
    if (newParent != nullptr && (newParent == this || newParent->IsChildOf(this))) {
        return; // would make a cycle
    }
    // Read before the move: after AttachTo, Position() and Parent() answer for the new parent.
    Vector3 world = Position();
    Transform* oldParent = Parent();
    bool wasActive = self->ActiveInHierarchy();
    // Holds the ownership while the object is in neither list.
    auto owned = self->DetachFromOwner();
    GameObject* parentObject = newParent != nullptr ? newParent->GetGameObject() : nullptr;
    int index = parentObject != nullptr ? static_cast<int>(parentObject->children.size())
                                        : static_cast<int>(self->scene->roots.size());
    self->AttachTo(parentObject, index, std::move(owned));
    // Only the local position is recomputed: world (12, 0) under an unrotated, unscaled parent at
    // (10, 0) becomes local (2, 0). Otherwise the local values stay and the object shifts with its
    // new parent.
    if (worldPositionStays) {
        SetPosition(world);
    }
    OnTransformParentChanged(oldParent, worldPositionStays);
    bool nowActive = self->ActiveInHierarchy();
    if (wasActive != nowActive) {
        self->PropagateActivation(nowActive);
    }
}

Transform* Transform::Root() const {
    const Transform* node = this;
    while (Transform* p = node->Parent()) {
        node = p;
    }
    return const_cast<Transform*>(node);
}

int Transform::ChildCount() const { return static_cast<int>(GetGameObject()->children.size()); }

Transform* Transform::GetChild(int index) const {
    auto& kids = GetGameObject()->children;
    if (index < 0 || index >= static_cast<int>(kids.size())) {
        return nullptr;
    }
    return kids[static_cast<size_t>(index)]->GetTransform();
}

int Transform::GetSiblingIndex() const {
    GameObject* self = GetGameObject();
    auto& siblings = self->parent != nullptr ? self->parent->children : self->scene->roots;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == self) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// The index applies after the detach, so it counts the siblings without this object.
void Transform::SetSiblingIndex(int index) {
    GameObject* self = GetGameObject();
    GameObject* p = self->parent;
    auto owned = self->DetachFromOwner();
    self->AttachTo(p, index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    GameObject* self = GetGameObject();
    // The count still includes this object: with three siblings it passes 3 while two remain, so
    // AttachTo must accept an index past the end.
    SetSiblingIndex(static_cast<int>(self->parent != nullptr ? self->parent->children.size()
                                                              : self->scene->roots.size()));
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* node = this; node != nullptr; node = node->Parent()) {
        if (node == other) {
            return true;
        }
    }
    return false;
}

// An empty path gives this transform. The first child with a matching name wins and there is no
// backtracking: if only the second of two "A" children has a "B", "A/B" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node != nullptr) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : node->GetGameObject()->children) {
            if (child->Name() == part) {
                next = child->GetTransform();
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

std::string Transform::HierarchyPath() const {
    std::string path = GetGameObject()->Name();
    for (const Transform* node = Parent(); node != nullptr; node = node->Parent()) {
        path = node->GetGameObject()->Name() + "/" + path;
    }
    return path;
}

// The order is scale, mirror, rotate, move, then the parent's turn. With scale 2, y 180, z 90 and
// position (5, 0), local (1, 0) becomes (2, 0), (-2, 0), (0, -2) and finally (5, -2).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 scaled = Vector3::Scale(local, localScale);
    scaled.x *= MirrorX(localEuler);
    Vector3 p = Rotate(scaled, localEuler.z) + localPosition;
    if (Transform* parent = Parent()) {
        return parent->TransformPoint(p);
    }
    return p;
}

// The same steps backwards, outermost parent first; the mirror is its own inverse.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = world;
    if (Transform* parent = Parent()) {
        p = parent->InverseTransformPoint(world);
    }
    p = Rotate(p - localPosition, -localEuler.z);
    p.x *= MirrorX(localEuler);
    // An axis scaled to 0 has lost its coordinate, so it yields 0 instead of a division by zero.
    return {localScale.x != 0 ? p.x / localScale.x : 0, localScale.y != 0 ? p.y / localScale.y : 0,
            localScale.z != 0 ? p.z / localScale.z : 0};
}

// An object's own rotation and scale do not move its origin, so only the parents' count.
Vector3 Transform::Position() const {
    if (Transform* parent = Parent()) {
        return parent->TransformPoint(localPosition);
    }
    return localPosition;
}

void Transform::SetPosition(Vector3 world) {
    if (Transform* parent = Parent()) {
        localPosition = parent->InverseTransformPoint(world);
    } else {
        localPosition = world;
    }
}

// A plain sum per axis, not wrapped: 270 under 180 reads 450.
Vector3 Transform::EulerAngles() const {
    Vector3 e = localEuler;
    for (Transform* p = Parent(); p != nullptr; p = p->Parent()) {
        e = e + p->localEuler;
    }
    return e;
}

void Transform::SetEulerAngles(Vector3 world) {
    Vector3 parentEuler = Parent() != nullptr ? Parent()->EulerAngles() : Vector3{};
    localEuler = world - parentEuler;
}

// A product per axis; a y rotation that mirrors does not make x negative here.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale;
    for (Transform* p = Parent(); p != nullptr; p = p->Parent()) {
        s = Vector3::Scale(s, p->localScale);
    }
    return s;
}

} // namespace engine
