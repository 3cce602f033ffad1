/*
 * Adds a press animation and a release sound to the base button. Both pointer handlers return
 * before calling the base when the button is not interactable, so the base handler does not run
 * then either. PlayTouchSound picks the sound on release, from the button's own clip if it has one
 * and otherwise from its name.
 */
#include "ui/widgets/CustomButton.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "ui/framework/UI.h"
#include "ui/framework/UISound.h"

#include <algorithm>

namespace UI {

void CustomButton::OnPointerDown(engine::PointerEventData& eventData) {
    if (!IsInteractable()) {
        return;
    }
    Button::OnPointerDown(eventData);
    if (auto* animator = GetComponent<engine::Animator>()) {
        animator->SetTrigger("click");
    }
}

void CustomButton::OnPointerUp(engine::PointerEventData& eventData) {
    if (!IsInteractable()) {
        return;
    }
    Button::OnPointerUp(eventData);
    PlayTouchSound();
}

void CustomButton::PlayTouchSound() {
    if (touchSound) {
        PlayUISound(touchSound);
        return;
    }
    // Hide buttons and blockers are named with a colon in front, which the binding reads and this strips.
    std::string_view stripped = Name();
    // One character is cut without looking at it, so ":Close" is looked up as "Close". An empty
    // name is skipped because removing a prefix longer than the view is undefined.
    if (!stripped.empty()) {
        stripped.remove_prefix(1);
    }
    const auto& hides = UI::HideButtonNames();
    const auto& blockers = UI::BlockerNames();
    const bool closes = std::find(hides.begin(), hides.end(), stripped) != hides.end() ||
                        std::find(blockers.begin(), blockers.end(), stripped) != blockers.end();
    PlayUISound(closes ? AudioName::HideUI : AudioName::Button_Default);
}

const engine::FieldList<CustomButton>& CustomButton::Fields() {
    static const auto list = engine::FieldList<CustomButton>()
                                 .Include(engine::Button::Fields())
                                 .Add("touchSound", &CustomButton::touchSound);
    return list;
}

} // namespace UI
