#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

#include <string_view>

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off control; a tap flips it. The checkmark graphic is shown while on. In a group, turning one on turns
// the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    std::string_view TypeName() const override { return "Toggle"; }
    static const FieldList<Toggle>& Fields();

    // Fired with the new value whenever it changes, by a tap, by SetIsOn or by the group.
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    Graphic* GetGraphic() const;
    void SetGraphic(Graphic* value);

    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* value);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn = false;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
};

} // namespace engine
