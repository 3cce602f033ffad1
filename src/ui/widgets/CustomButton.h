#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"

#include <memory>
#include <string_view>

namespace UI {

// The game's button: a press fires the animator trigger "click" (the press animation), a release plays the touch
// sound, both only while the button can be used. Clicks are the base button's.
class CustomButton : public engine::Button {
public:
    std::string_view TypeName() const override { return "CustomButton"; }
    static const engine::FieldList<CustomButton>& Fields();

    // Played on release; without one, a hide button or blocker plays HideUI and any other button Button_Default.
    engine::AudioClipPtr touchSound;

    void PlayTouchSound();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    // Also when the finger comes up outside the button.
    void OnPointerUp(engine::PointerEventData& eventData) override;
};

} // namespace UI
