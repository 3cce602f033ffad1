/*
 * Accepts a pointer position only inside the mask's rect; a mask that is inactive or has no
 * RectTransform filters nothing and accepts every position.
 */
#include "engine/ui/Mask.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Mask::IsRaycastLocationValid(Vector2 screenPos) const {
    if (!IsActiveAndEnabled()) {
        return true;
    }
    auto* rect = dynamic_cast<const RectTransform*>(GetTransform());
    return rect == nullptr || rect->ContainsWorldPoint(screenPos);
}

const FieldList<Mask>& Mask::Fields() {
    static const auto list = FieldList<Mask>().Add("showMaskGraphic", &Mask::showMaskGraphic);
    return list;
}

} // namespace engine
