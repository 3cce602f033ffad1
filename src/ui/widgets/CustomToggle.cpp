/*
 * Keeps two optional objects in step with the toggle's state. A notified change arrives through
 * the toggle's own listener and SetToggle; a silent one calls RefreshOnOffObject directly, as no
 * listener is told. Start applies the state the toggle begins with. Clearing the event drops the
 * toggle's own listener too, so RemoveAllListeners adds it back.
 */
#include "ui/widgets/CustomToggle.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

#include <utility>

namespace UI {

void CustomToggle::Awake() {
    Toggle::Awake();
    AddOwnListener();
}

void CustomToggle::Start() {
    RefreshOnOffObject(IsOn());
}

void CustomToggle::AddOwnListener() {
    onValueChanged.Add(this, [this](bool value) { SetToggle(value); });
}

void CustomToggle::SetToggleListener(std::function<void(bool)> call) {
    // This resets isCallbackInitialized, so the flag has to be set after it. An empty call leaves
    // just the toggle's own listener, and the flag still ends up true.
    RemoveAllListeners();
    if (call) {
        onValueChanged.Add(std::move(call));
    }
    isCallbackInitialized = true;
}

void CustomToggle::RemoveAllListeners() {
    onValueChanged.Clear();
    AddOwnListener();
    isCallbackInitialized = false;
}

void CustomToggle::SetToggle(bool isToggleOn) {
    if (isToggleOn != IsOn()) {
        return;
    }
    RefreshOnOffObject(isToggleOn);
}

void CustomToggle::SetIsOnWithoutNotify(bool value) {
    Toggle::SetIsOnWithoutNotify(value);
    RefreshOnOffObject(value);
}

void CustomToggle::RefreshOnOffObject(bool isToggleOn) {
    if (engine::GameObject* on = _onObject.Get()) {
        on->SetActive(isToggleOn);
    }
    if (engine::GameObject* off = _offObject.Get()) {
        off->SetActive(!isToggleOn);
    }
}

const engine::FieldList<CustomToggle>& CustomToggle::Fields() {
    static const auto list = engine::FieldList<CustomToggle>()
                                 .Include(engine::Toggle::Fields())
                                 .Add("_onObject", &CustomToggle::_onObject)
                                 .Add("_offObject", &CustomToggle::_offObject)
                                 .Add("touchSound", &CustomToggle::touchSound);
    return list;
}

} // namespace UI
