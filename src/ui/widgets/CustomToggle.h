#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class GameObject;
} // namespace engine

namespace UI {

// A toggle that shows one object while on and another while off. It keeps a value listener of its own that
// refreshes those objects, and at most one listener from outside (SetToggleListener).
class CustomToggle : public engine::Toggle {
public:
    std::string_view TypeName() const override { return "CustomToggle"; }
    static const engine::FieldList<CustomToggle>& Fields();

    // Either may be absent.
    engine::Ref<engine::GameObject> _onObject;
    engine::Ref<engine::GameObject> _offObject;
    // Kept for the template; a switch plays no sound.
    engine::AudioClipPtr touchSound;

    // Replaces the outside listener.
    void SetToggleListener(std::function<void(bool)> call);
    // Drops the outside listener, keeping the toggle's own.
    void RemoveAllListeners();
    // Refreshes the on/off objects when the state is `isToggleOn`; nothing otherwise.
    void SetToggle(bool isToggleOn);
    // Sets the state without telling the listeners, and refreshes the on/off objects.
    void SetIsOnWithoutNotify(bool value);
    void RefreshOnOffObject(bool isToggleOn);

    bool IsCallbackInitialized() const { return isCallbackInitialized; }

protected:
    void Awake() override;
    void Start() override;
    bool WantsFrameCallbacks() const override { return true; }

private:
    void AddOwnListener();

    bool isCallbackInitialized = false;
};

} // namespace UI
