#pragma once

#include "foundation/util/CustomEventState.h"

// The counters beside the Observer, one per CustomObservingEvent, made on first use and never removed. The upgrade
// station and the shop-upgrade screen feed them; the coin ad button listens and resets them. Main thread only.
class CustomEventObserver {
public:
    CustomEventObserver() = delete;

    // The counter, made on first use. The reference stays valid until the runtime resets.
    static CustomEventState& GetState(CustomObservingEvent eventType);
    // A ContinuousEventState for an event whose name holds "Continuous", a plain counter otherwise. A counter that
    // already exists is kept and returned: its listeners and holders must not lose it.
    static CustomEventState& CreateState(CustomObservingEvent eventType);
    // value + 1 through the counter's SetValue (IncreaseValue: held at the top of the int range).
    static void Progress(CustomObservingEvent eventType);
};
