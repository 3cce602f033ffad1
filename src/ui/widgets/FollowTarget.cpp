/*
 * Moves this object to a target's position plus an offset in each LateUpdate. SetTarget works out
 * from the two transforms whether each side is a UI object, and MoveTarget just compares those
 * flags. The target is looked up again on every move, so the object stays where it is once the
 * target is reset or gone.
 */
#include "ui/widgets/FollowTarget.h"

#include "engine/assets/MathCodecs.h"
#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace UI {

void FollowTarget::Awake() {
    rectTransform = dynamic_cast<engine::RectTransform*>(GetTransform());
}

void FollowTarget::SetTarget(engine::GameObject* targetObject, engine::Vector2 targetOffset) {
    target = targetObject != nullptr ? targetObject->GetTransform() : nullptr;
    offset = targetOffset;
    // Read from the transform itself and not from rectTransform, so the result does not depend on
    // Awake having run.
    isUI = dynamic_cast<engine::RectTransform*>(GetTransform()) != nullptr;
    isUITarget =
        targetObject != nullptr && dynamic_cast<engine::RectTransform*>(targetObject->GetTransform()) != nullptr;
}

void FollowTarget::SetOffset(engine::Vector3 value) {
    offset = {value.x, value.y};
}

void FollowTarget::ResetTarget() {
    // The two UI flags keep their last values; MoveTarget checks for a missing target first.
    target = nullptr;
    offset = {0, 0};
}

void FollowTarget::LateUpdate() {
    MoveTarget();
}

void FollowTarget::MoveTarget() {
    engine::Transform* followed = target.Get();
    if (followed == nullptr || isUI != isUITarget) {
        return;
    }
    GetTransform()->SetPosition(followed->Position() + engine::Vector3{offset.x, offset.y, 0});
}

const engine::FieldList<FollowTarget>& FollowTarget::Fields() {
    static const auto list = engine::FieldList<FollowTarget>()
                                 .Property(
                                     "target", [](const FollowTarget& self) { return self.target; },
                                     [](FollowTarget& self, engine::Ref<engine::Transform> value) {
                                         // Goes through SetTarget so that the UI flags are worked
                                         // out as well. Passing the present offset back keeps it,
                                         // whichever of the two properties is set first.
                                         self.SetTarget(value ? value->GetGameObject() : nullptr, self.offset);
                                     })
                                 .Property(
                                     "offset", [](const FollowTarget& self) { return self.offset; },
                                     [](FollowTarget& self, engine::Vector2 value) { self.offset = value; });
    return list;
}

} // namespace UI
