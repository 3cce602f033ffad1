#include "engine/ui/EventTrigger.h"

#include "engine/core/Object.h"

namespace engine {

void EventTrigger::Execute(EventTriggerType type, PointerEventData& eventData) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    const Ref<EventTrigger> self(this);
    const size_t count = triggers.size();
    for (size_t i = 0; i < count && self && i < triggers.size(); ++i) {
        if (triggers[i].eventID != type) {
            continue;
        }
        // A copy: a callback that adds entries may move the vector under the event being called.
        Event<PointerEventData&> callback = triggers[i].callback;
        callback.Invoke(eventData);
    }
}

} // namespace engine
