/*
 * Enforces the at-most-one-on rule over a list of toggle references kept in registration order.
 * Toggles add and remove themselves, and a toggle turning on calls NotifyToggleOn to clear the
 * rest. EnsureValidState repairs the list when the group is enabled and again at Start.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // References can go null while listed, so they are dropped here; registering twice keeps one
    // entry.
    std::erase_if(toggles, [](const Ref<Toggle>& ref) { return !ref; });
    if (std::find(toggles.begin(), toggles.end(), toggle) == toggles.end()) {
        toggles.emplace_back(toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles, [&](const Ref<Toggle>& ref) { return !ref || ref.Get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

// Active here means on, in registration order.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& ref : toggles) {
        if (ref && ref->IsOn()) {
            out.push_back(ref.Get());
        }
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Iterates a copy because listeners may register or unregister toggles, which would invalidate
    // iteration over the live list.
    auto snapshot = toggles;
    for (auto& ref : snapshot) {
        Toggle* other = ref.Get();
        if (other == nullptr || other == toggle || !other->IsOn()) {
            continue;
        }
        // Straight to the field: going through Set would ask this group whether the toggle may go off.
        other->isOn = false;
        other->ShowGraphic();
        if (sendCallback) {
            other->onValueChanged.Invoke(false);
        }
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool oldAllow = allowSwitchOff;
    // Without this, Set would refuse to turn off the last toggle that is on.
    allowSwitchOff = true;
    auto snapshot = toggles;
    for (auto& ref : snapshot) {
        if (ref) {
            if (sendCallback) {
                ref->SetIsOn(false);
            } else {
                ref->SetIsOnWithoutNotify(false);
            }
        }
    }
    allowSwitchOff = oldAllow;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles, [](const Ref<Toggle>& ref) { return !ref; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles.empty()) {
        toggles.front()->SetIsOn(true);
        return;
    }
    // With several on, the first registered wins: if B and C are on, B stays and C goes off with
    // its event.
    auto on = ActiveToggles();
    if (on.size() > 1) {
        NotifyToggleOn(on.front());
    }
}

const FieldList<ToggleGroup>& ToggleGroup::Fields() {
    static const auto list = FieldList<ToggleGroup>().Add("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    return list;
}

} // namespace engine
