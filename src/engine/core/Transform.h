#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>

namespace engine {

// Position, rotation (Euler degrees; the 2D world uses z, and y = 180 mirrors x) and scale in the hierarchy.
// Children are owned by their game object; the transform answers the hierarchy questions.
class Transform : public Component {
public:
    std::string_view TypeName() const override { return "Transform"; }
    // Local values: a template's "transform": {"position", "euler", "scale"}.
    static const FieldList<Transform>& Fields();

    Transform* Parent() const;
    // worldPositionStays keeps the world position (not rotation or scale) as the game needs it.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root() const;
    int ChildCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    // Path of child names separated by '/', relative to this transform; finds inactive children too.
    Transform* Find(std::string_view path) const;
    // Path from the root, e.g. "Canvas/Panel/Button".
    std::string HierarchyPath() const;

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 value) { localPosition = value; }
    Vector3 LocalEulerAngles() const { return localEuler; }
    void SetLocalEulerAngles(Vector3 value) { localEuler = value; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 value) { localScale = value; }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 world);
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    void Translate(Vector3 delta) { SetPosition(Position() + delta); }

protected:
    bool WantsFrameCallbacks() const override { return false; }
    // After the parent changed (also when an object is created under a parent, with oldParent null). UI
    // transforms recompute their rect from the new parent here.
    virtual void OnTransformParentChanged(Transform* oldParent, bool worldPositionStays) {
        (void)oldParent;
        (void)worldPositionStays;
    }

    friend class GameObject;

private:
    Vector3 localPosition;
    Vector3 localEuler;
    Vector3 localScale = Vector3::One();
};

} // namespace engine
