/*
 * Turns a pointer click into onClick through Press, which checks at that moment that the button is
 * active and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/assets/Reflection.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    onClick.Invoke();
}

const FieldList<Button>& Button::Fields() {
    static const auto list = FieldList<Button>().Include(Selectable::Fields());
    return list;
}

} // namespace engine
