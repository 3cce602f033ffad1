#include "engine/ui/Mask.h"

#include "engine/ui/RectTransform.h"

namespace engine {

bool Mask::IsRaycastLocationValid(Vector2 screenPos) const {
    if (!IsActiveAndEnabled()) {
        return true;
    }
    auto* rect = dynamic_cast<const RectTransform*>(GetTransform());
    return rect == nullptr || rect->ContainsWorldPoint(screenPos);
}

} // namespace engine
