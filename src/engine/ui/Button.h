#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <string_view>

namespace engine {

// A control that fires onClick when tapped while interactable. Subclasses (long-press buttons, buttons with a
// press sound) override the pointer hooks and call the base.
class Button : public Selectable, public IPointerClickHandler {
public:
    std::string_view TypeName() const override { return "Button"; }
    static const FieldList<Button>& Fields();

    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    // Fires onClick if the button is active and interactable.
    void Press();
};

} // namespace engine
