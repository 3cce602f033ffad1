/*
 * Turns pointer, selection and interactability changes into one visual state and tints the target
 * graphic for it. The handlers set a flag and call UpdateVisualState, which works the state out
 * afresh from the flags, so no stored state can go stale. Selection takes a longer path: Select
 * only asks the event system, and hasSelection turns true when OnSelect is called back.
 */
#include "engine/ui/Selectable.h"

#include "engine/assets/MathCodecs.h"
#include "engine/assets/ReferenceResolver.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* Selectable::TargetGraphic() const {
    return targetGraphic.Get();
}

// A graphic assigned before this runs is kept. The first tint is left to OnEnable.
void Selectable::Awake() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    UpdateVisualState();
}

// Clears the flags so a control disabled while hovered or held does not look highlighted or
// pressed when enabled again.
void Selectable::OnDisable() {
    pointerInside = false;
    pointerDown = false;
    hasSelection = false;
    UpdateVisualState();
}

void Selectable::SetInteractable(bool value) {
    if (value == interactable) {
        return;
    }
    // Stored before the deselection below, so a state computed during it already comes out
    // Disabled.
    interactable = value;
    if (!interactable) {
        // Gives up the selection only if this object holds it; disabling one control must not
        // deselect another.
        if (EventSystem* events = EventSystem::Current();
            events != nullptr && events->CurrentSelectedGameObject() == GetGameObject()) {
            events->SetSelectedGameObject(nullptr);
        }
    }
    UpdateVisualState();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::GroupsAllowInteraction(GetGameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic = graphic;
    UpdateVisualState();
}

// The order of the tests is the priority: a selected control under the pointer reports Selected,
// not Highlighted, and a held one stays Pressed even after the pointer leaves it.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (pointerDown) {
        return SelectionState::Pressed;
    }
    if (hasSelection) {
        return SelectionState::Selected;
    }
    if (pointerInside) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::UpdateVisualState() {
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr || transition != Transition::ColorTint) {
        return;
    }
    Color tint = colors.normalColor;
    switch (CurrentSelectionState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            break;
        case SelectionState::Selected:
            tint = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            break;
    }
    // The multiplier scales alpha too, and nothing is clamped here: the default disabledColor with
    // a multiplier of 2 gives 1.56 for each colour channel and alpha 1.
    float m = colors.colorMultiplier;
    graphic->SetCrossFadeColor({tint.r * m, tint.g * m, tint.b * m, tint.a * m});
}

void Selectable::Select() {
    EventSystem* events = EventSystem::Current();
    // Does nothing while a selection change is under way, so a Select made from a selection
    // callback does not start a nested one.
    if (events == nullptr || events->AlreadySelecting()) {
        return;
    }
    events->SetSelectedGameObject(GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    (void)eventData;
    if (IsInteractable()) {
        Select();
    }
    // Set even when not interactable. The state still reads Disabled, but turns to Pressed if
    // SetInteractable(true) comes while the pointer is held.
    pointerDown = true;
    UpdateVisualState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    (void)eventData;
    pointerDown = false;
    UpdateVisualState();
}

void Selectable::OnPointerEnter(PointerEventData& eventData) {
    (void)eventData;
    pointerInside = true;
    UpdateVisualState();
}

void Selectable::OnPointerExit(PointerEventData& eventData) {
    (void)eventData;
    pointerInside = false;
    UpdateVisualState();
}

void Selectable::OnSelect() {
    hasSelection = true;
    UpdateVisualState();
}

void Selectable::OnDeselect() {
    hasSelection = false;
    UpdateVisualState();
}

const FieldList<ColorBlock>& ColorBlock::Fields() {
    static const auto list = FieldList<ColorBlock>()
                                 .Add("normalColor", &ColorBlock::normalColor)
                                 .Add("highlightedColor", &ColorBlock::highlightedColor)
                                 .Add("pressedColor", &ColorBlock::pressedColor)
                                 .Add("selectedColor", &ColorBlock::selectedColor)
                                 .Add("disabledColor", &ColorBlock::disabledColor)
                                 .Add("colorMultiplier", &ColorBlock::colorMultiplier);
    return list;
}

// Properties go through their setters and so refresh the tint; transition and colors are written
// directly and show at the next UpdateVisualState.
const FieldList<Selectable>& Selectable::Fields() {
    static const auto list = FieldList<Selectable>()
                                 .Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
                                 .Add("transition", &Selectable::transition)
                                 .Add("colors", &Selectable::colors)
                                 .Property("targetGraphic", &Selectable::TargetGraphic, &Selectable::SetTargetGraphic);
    return list;
}

} // namespace engine
