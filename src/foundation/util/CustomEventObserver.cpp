/*
 * Holds one counter per event in a shared map; lookups and progress both go through CreateState,
 * so the first use builds the counter and later uses find it again.
 */
#include "foundation/util/CustomEventObserver.h"

#include "engine/core/Runtime.h"
#include "foundation/util/ContinuousEventState.h"

#include <map>
#include <memory>

namespace {

std::map<CustomObservingEvent, std::unique_ptr<CustomEventState>>& StateByEvent() {
    static std::map<CustomObservingEvent, std::unique_ptr<CustomEventState>> stateByEvent;
    return stateByEvent;
}

// A runtime reset destroys the counters with their listeners, so no reference from GetState may be
// used across it.
const bool registered = engine::Runtime::RegisterReset("CustomEventObserver", [] { StateByEvent().clear(); });

} // namespace

CustomEventState& CustomEventObserver::GetState(CustomObservingEvent eventType) {
    return CreateState(eventType);
}

CustomEventState& CustomEventObserver::CreateState(CustomObservingEvent eventType) {
    // Indexing inserts an empty slot for a new event, filled below.
    std::unique_ptr<CustomEventState>& slot = StateByEvent()[eventType];
    if (!slot) {
        if (engine::EnumToName(eventType).find("Continuous") != std::string_view::npos) {
            slot = std::make_unique<ContinuousEventState>(eventType);
        } else {
            slot = std::make_unique<CustomEventState>(eventType);
        }
    }
    return *slot;
}

void CustomEventObserver::Progress(CustomObservingEvent eventType) {
    GetState(eventType).IncreaseValue();
}
