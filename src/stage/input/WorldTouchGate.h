#pragma once

#include <functional>

namespace engine {
class Component;
}

// Whether world touches may reach the stage. The screen manager decides (an open popup blocks them), but it sits
// above the stage, so it fills this in itself: when it starts it sets a source, bound to its own component, that
// answers its CanRayTouch. A source whose owner has died is no longer asked. With no source (no screen manager,
// headless stage tests) nothing blocks the world.
class WorldTouchGate {
public:
    WorldTouchGate() = delete;

    static bool CanRayTouch();
    // Replaces any earlier source. canRayTouch is asked once a frame, only while owner lives.
    static void SetSource(engine::Component& owner, std::function<bool()> canRayTouch);
    static void ClearSource();
    static bool HasSource();
};
