/*
 * Works out the tint, hit test and layout notices shared by everything a canvas draws. The rect
 * and canvas are asked for on each call and not stored here. DrawColor and Raycast both combine
 * the graphic's own state with what its ancestors impose, while enabling and disabling each mark
 * the layout for rebuild.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/MathCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    // Null when the object's transform is not a RectTransform, so callers have to check.
    return dynamic_cast<RectTransform*>(GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::Of(GetGameObject());
}

Color Graphic::DrawColor() const {
    float groupAlpha = CanvasGroup::GroupAlpha(GetGameObject());
    // Group alpha scales only the alpha: 0.8 with a fade of 0.5 under groups at 0.5 draws at 0.2.
    return {color.r * crossFade.r, color.g * crossFade.g, color.b * crossFade.b, color.a * crossFade.a * groupAlpha};
}

bool Graphic::Raycast(Vector2 screenPos) const {
    if (!raycastTarget || !IsActiveAndEnabled()) {
        return false;
    }
    RectTransform* rect = GetRectTransform();
    if (rect == nullptr || !rect->ContainsWorldPoint(screenPos)) {
        return false;
    }
    // Once a group with ignoreParentGroups has been met, groups later in the walk are skipped, but
    // other filters are still asked. The group that sets the flag still has its own say.
    bool ignoreParentGroups = false;
    for (const GameObject* node = GetGameObject(); node != nullptr; node = node->Parent()) {
        bool keepWalking = true;
        for (const auto& component : node->Components()) {
            if (auto* canvas = dynamic_cast<const Canvas*>(component.get());
                canvas != nullptr && canvas->overrideSorting && canvas->IsActiveAndEnabled()) {
                // Only a flag, not a break: the other filters on the canvas's own object must
                // still be asked.
                keepWalking = false;
            }
            auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(component.get());
            if (filter == nullptr || !component->IsActiveAndEnabled()) {
                continue;
            }
            if (auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
                if (ignoreParentGroups) {
                    continue;
                }
                ignoreParentGroups = group->ignoreParentGroups;
            }
            if (!filter->IsRaycastLocationValid(screenPos)) {
                return false;
            }
        }
        if (!keepWalking) {
            break;
        }
    }
    return true;
}

void Graphic::SetLayoutDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void Graphic::OnEnable() {
    if (GetRectTransform() == nullptr && !warnedNoRect) {
        // Kept for the graphic's lifetime, so enabling it again does not repeat the warning.
        warnedNoRect = true;
        Log::Warning("{} on {} needs a RectTransform; it will not be drawn or hit", TypeName(), Name());
    }
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    SetLayoutDirty();
}

const FieldList<Graphic>& Graphic::Fields() {
    static const auto list =
        FieldList<Graphic>().Add("color", &Graphic::color).Add("raycastTarget", &Graphic::raycastTarget);
    return list;
}

} // namespace engine
