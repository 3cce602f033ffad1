#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/ui/Button.h"

#include <string_view>

namespace UI {

// A button that fires when pressed and again and again while held, faster each time: the waits are 0.3, 0.25,
// 0.2, 0.15 and 0.1 s, then 0.075 s for every further firing. A firing invokes onClick; an ordinary click does
// nothing more. The press fires whether or not the button is interactable.
//
// The waits count unscaled time, so a held button repeats on a screen shown while the game's time is stopped.
class HoldButton : public engine::Button {
public:
    static constexpr float maxHoldInterval = 0.3f;
    static constexpr float minHoldInterval = 0.075f;
    static constexpr float intervalDecreaseValue = 0.05f;

    std::string_view TypeName() const override { return "HoldButton"; }
    static const engine::FieldList<HoldButton>& Fields();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    // Starts holding without firing; the first repeat comes after the longest wait.
    void EnterHold();
    void ExitHold();
    // One firing: onClick, the animator trigger "hold" and the default button sound.
    void HoldAction();

    bool IsHold() const { return isHold; }
    float HoldTime() const { return holdTime; }
    float HoldInterval() const { return holdInterval; }

protected:
    void Update() override;
    void OnDisable() override;
    bool WantsFrameCallbacks() const override { return true; }

private:
    bool isHold = false;
    float holdTime = 0;
    float holdInterval = maxHoldInterval;
};

} // namespace UI
