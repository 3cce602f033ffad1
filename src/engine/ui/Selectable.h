#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

#include <string_view>

namespace engine {

class Graphic;

// Tints for each state of a Selectable, multiplied by colorMultiplier.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;

    static const FieldList<ColorBlock>& Fields();
};

// Base of the controls the player presses. Tracks pointer-inside, pressed and selected, and tints the target
// graphic for the state. A control is interactable when its own flag and every canvas group above it allow.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    TINDLEBY_MEMBER_ENUM(Transition, None, ColorTint)
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
    // The fields every subclass lists, through FieldList::Include.
    static const FieldList<Selectable>& Fields();

    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Interactable and allowed by the canvas groups above.
    bool IsInteractable() const;

    // Defaults to the graphic on the same object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return pointerInside; }
    bool IsPointerDown() const { return pointerDown; }
    bool HasSelection() const { return hasSelection; }

    // Makes this the event system's selected object.
    virtual void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCallbacks() const override { return false; }
    // Applies the tint for the current state; subclasses call it when their state changes.
    void UpdateVisualState();

private:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    bool pointerInside = false;
    bool pointerDown = false;
    bool hasSelection = false;
};

} // namespace engine
