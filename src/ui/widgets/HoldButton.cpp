/*
 * Turns one press into a run of firings. OnPointerDown starts the hold and fires at once; Update
 * then counts holdTime down, fires when it runs out and shortens the next wait. Release, leaving
 * the button and disabling it all end the run through ExitHold.
 */
#include "ui/widgets/HoldButton.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/time/Time.h"
#include "ui/framework/UISound.h"

#include <algorithm>

namespace UI {

void HoldButton::OnPointerDown(engine::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    // The hold starts before the first firing, so a listener that disables the button or calls
    // ExitHold ends it. In the other order the hold would start after that and keep repeating.
    EnterHold();
    HoldAction();
}

void HoldButton::OnPointerUp(engine::PointerEventData& eventData) {
    Button::OnPointerUp(eventData);
    ExitHold();
}

void HoldButton::OnPointerExit(engine::PointerEventData& eventData) {
    Button::OnPointerExit(eventData);
    ExitHold();
}

void HoldButton::OnPointerClick(engine::PointerEventData& eventData) {
    // The press already fired; a click on release would fire a second time.
    (void)eventData;
}

void HoldButton::OnDisable() {
    Button::OnDisable();
    ExitHold();
}

void HoldButton::EnterHold() {
    isHold = true;
    holdTime = maxHoldInterval;
    holdInterval = maxHoldInterval;
}

void HoldButton::ExitHold() {
    isHold = false;
}

void HoldButton::Update() {
    if (!isHold) {
        return;
    }
    holdTime -= engine::Time::UnscaledDeltaTime();
    if (holdTime > 0) {
        return;
    }
    HoldAction();
    // The clamp sets the last step: 0.1 - 0.05 would be 0.05, which is raised to 0.075.
    holdInterval = std::clamp(holdInterval - intervalDecreaseValue, minHoldInterval, maxHoldInterval);
    // The overshoot is dropped: the next wait is the whole interval.
    holdTime = holdInterval;
}

void HoldButton::HoldAction() {
    // A listener may destroy this button, so the reference is tested before the animator is looked
    // up.
    engine::Ref<HoldButton> self(this);
    onClick.Invoke();
    if (!self) {
        return;
    }
    if (auto* animator = GetComponent<engine::Animator>()) {
        animator->SetTrigger("hold");
    }
    PlayUISound(AudioName::Button_Default);
}

const engine::FieldList<HoldButton>& HoldButton::Fields() {
    static const auto list = engine::FieldList<HoldButton>().Include(engine::Button::Fields());
    return list;
}

} // namespace UI
