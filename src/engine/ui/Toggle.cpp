/*
 * Holds an on/off state and keeps the checkmark graphic and the toggle's group in step with it.
 * Taps and both public setters go through Set, which may refuse a switch-off, then stores the
 * state, has the group turn the others off, and fires the event last. The toggle is listed in its
 * group only while it is active and enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

Graphic* Toggle::GetGraphic() const {
    return graphic.Get();
}

ToggleGroup* Toggle::Group() const {
    return group.Get();
}

void Toggle::SetGraphic(Graphic* value) {
    graphic = value;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (group.Get() == value) {
        return;
    }
    if (ToggleGroup* old = group.Get()) {
        old->UnregisterToggle(this);
    }
    group = value;
    // An inactive toggle only stores the group here; OnEnable registers it later.
    if (value != nullptr && IsActiveAndEnabled()) {
        value->RegisterToggle(this);
        if (isOn) {
            value->NotifyToggleOn(this);
        }
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get()) {
        g->RegisterToggle(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group.Get()) {
        g->UnregisterToggle(this);
    }
    Selectable::OnDisable();
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) {
        return;
    }
    ToggleGroup* g = group.Get();
    // Group rules bind only while both sides are active: a disabled toggle can go off even as the
    // last one on.
    bool grouped = g != nullptr && g->IsActiveAndEnabled() && IsActiveAndEnabled();
    // The last toggle on in a group that needs one stays on; nothing changed, so nothing is sent.
    if (!value && grouped && !g->allowSwitchOff) {
        bool anotherOn = false;
        for (Toggle* other : g->ActiveToggles()) {
            anotherOn = anotherOn || other != this;
        }
        if (!anotherOn) {
            return;
        }
    }
    // Stored before the group is told, so listeners on the toggles going off already see this one
    // on.
    isOn = value;
    ShowGraphic();
    if (isOn && grouped) {
        g->NotifyToggleOn(this, notify);
    }
    if (notify) {
        onValueChanged.Invoke(isOn);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic.Get()) {
        // Off means alpha 0; the graphic itself stays active.
        mark->SetCrossFadeAlpha(isOn ? 1.0f : 0.0f);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    SetIsOn(!isOn);
}

const FieldList<Toggle>& Toggle::Fields() {
    // Loading isOn uses the silent setter, so reading content fires no onValueChanged.
    static const auto list = FieldList<Toggle>()
                                 .Include(Selectable::Fields())
                                 .Property("graphic", &Toggle::GetGraphic, &Toggle::SetGraphic)
                                 .Property("group", &Toggle::Group, &Toggle::SetGroup)
                                 .Property("isOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify);
    return list;
}

} // namespace engine
