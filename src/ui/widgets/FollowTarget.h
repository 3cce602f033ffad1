#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <string_view>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace UI {

// Keeps this object on a target's position plus an offset, after every other per-frame step. A world object
// follows a world target and a UI object a UI target; across the two kinds it stays where it is.
class FollowTarget : public engine::Component {
public:
    std::string_view TypeName() const override { return "FollowTarget"; }
    static const engine::FieldList<FollowTarget>& Fields();

    void SetTarget(engine::GameObject* target, engine::Vector2 offset);
    // Takes x and y of the offset.
    void SetOffset(engine::Vector3 offset);
    void ResetTarget();
    void MoveTarget();

    engine::Transform* Target() const { return target.Get(); }
    engine::Vector2 Offset() const { return offset; }
    bool IsUI() const { return isUI; }
    bool IsUITarget() const { return isUITarget; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> target;
    engine::Vector2 offset;
    bool isUI = false;
    bool isUITarget = false;
    engine::Ref<engine::RectTransform> rectTransform;
};

} // namespace UI
