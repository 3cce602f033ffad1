#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"

#include <string_view>
#include <vector>

namespace engine {

// The pointer events an EventTrigger can pass on: those the event system sends.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag
};
TINDLEBY_ENUM(EventTriggerType, PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick,
              InitializePotentialDrag, BeginDrag, Drag, EndDrag)

// Passes the pointer events its object receives to the callbacks of its entries, in entry order. Like the
// platform's, it takes every kind of event, so it also becomes the object's press and drag target. Entries hold
// code, so they are added by code, not by templates. A callback may add entries or destroy the trigger: the walk
// covers the entries there were when the event came and stops once the trigger is gone.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Event<PointerEventData&> callback;
    };

    std::vector<Entry> triggers;

    std::string_view TypeName() const override { return "EventTrigger"; }

    void OnPointerEnter(PointerEventData& eventData) override { Execute(EventTriggerType::PointerEnter, eventData); }
    void OnPointerExit(PointerEventData& eventData) override { Execute(EventTriggerType::PointerExit, eventData); }
    void OnPointerDown(PointerEventData& eventData) override { Execute(EventTriggerType::PointerDown, eventData); }
    void OnPointerUp(PointerEventData& eventData) override { Execute(EventTriggerType::PointerUp, eventData); }
    void OnPointerClick(PointerEventData& eventData) override { Execute(EventTriggerType::PointerClick, eventData); }
    void OnInitializePotentialDrag(PointerEventData& eventData) override {
        Execute(EventTriggerType::InitializePotentialDrag, eventData);
    }
    void OnBeginDrag(PointerEventData& eventData) override { Execute(EventTriggerType::BeginDrag, eventData); }
    void OnDrag(PointerEventData& eventData) override { Execute(EventTriggerType::Drag, eventData); }
    void OnEndDrag(PointerEventData& eventData) override { Execute(EventTriggerType::EndDrag, eventData); }

protected:
    bool WantsFrameCallbacks() const override { return false; }

private:
    void Execute(EventTriggerType type, PointerEventData& eventData);
};

} // namespace engine
