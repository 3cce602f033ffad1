#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/ui/ICanvasRaycastFilter.h"

#include <string_view>

namespace engine {

class GameObject;

// Fades and gates a whole subtree. Groups nest: alphas multiply and either flag being false wins, up to and
// including the first group that ignores its parents.
class CanvasGroup : public Component, public ICanvasRaycastFilter {
public:
    std::string_view TypeName() const override { return "CanvasGroup"; }
    static const FieldList<CanvasGroup>& Fields();

    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float Alpha() const { return alpha; }
    void SetAlpha(float value); // clamped to 0..1

    bool IsRaycastLocationValid(Vector2 screenPos) const override;

    // Combined over the active, enabled groups at and above the object.
    static float GroupAlpha(const GameObject* object);
    static bool GroupsAllowInteraction(const GameObject* object);

protected:
    bool WantsFrameCallbacks() const override { return false; }

private:
    float alpha = 1;
};

} // namespace engine
