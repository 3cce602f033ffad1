#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string_view>
#include <vector>

namespace engine {

class Toggle;

// At most one of its toggles is on. Unless allowSwitchOff, exactly one is: turning the on toggle off is refused,
// and when the group starts with none on, its first toggle is turned on.
class ToggleGroup : public Component {
public:
    std::string_view TypeName() const override { return "ToggleGroup"; }
    static const FieldList<ToggleGroup>& Fields();

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    // One on unless switching off is allowed; never more than one.
    void EnsureValidState();

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    const std::vector<Ref<Toggle>>& Toggles() const { return toggles; }

protected:
    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }
    // Start needs the frame loop: toggles created after the group register before it runs.
    bool WantsFrameCallbacks() const override { return true; }

private:
    std::vector<Ref<Toggle>> toggles;
};

} // namespace engine
