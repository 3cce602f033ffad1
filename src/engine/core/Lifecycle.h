#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Component;

// The engine's list of live components in creation order, and the per-phase calls over it. Only the engine and
// the frame loop use this; game code sees the hooks on Component.
class Lifecycle {
public:
    static void Register(Component* component);
    static void Unregister(Component* component);

    static void Awaken(Component* component);         // Awake once, then OnEnable if enabled
    static void CallEnable(Component* component);     // OnEnable when not yet called
    static void CallDisable(Component* component);    // OnDisable when OnEnable ran
    static void CallDestroy(Component* component);    // OnDestroy once, only after Awake

    static void RunPendingStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void BroadcastPause(bool paused);
    static void BroadcastQuit();
    // Drops the slots of destroyed components; called at the end of the frame.
    static void Compact();
    static size_t Count();

private:
    template <class F> static void ForEachStarted(F&& call);
    static std::vector<Component*>& List();
};

} // namespace engine
