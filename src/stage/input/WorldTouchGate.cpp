/*
 * Keeps one process-wide callback together with a handle to its owner, and asks it whether world
 * touches pass. With no callback, or once the owner is gone, the answer is yes.
 */
#include "stage/input/WorldTouchGate.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

#include <utility>

namespace {

struct Source {
    engine::Ref<engine::Component> owner;
    std::function<bool()> canRayTouch;
};

// Built on first use, so code running during another file's static initialisation cannot reach it
// too early.
Source& Current() {
    static Source source;
    return source;
}

const bool registered = engine::Runtime::RegisterReset("WorldTouchGate", [] { WorldTouchGate::ClearSource(); });

} // namespace

bool WorldTouchGate::CanRayTouch() {
    const Source& source = Current();
    if (!source.owner || !source.canRayTouch) {
        return true;
    }
    return source.canRayTouch();
}

void WorldTouchGate::SetSource(engine::Component& owner, std::function<bool()> canRayTouch) {
    Current() = Source{engine::Ref<engine::Component>(&owner), std::move(canRayTouch)};
}

void WorldTouchGate::ClearSource() {
    Current() = Source{};
}

bool WorldTouchGate::HasSource() {
    const Source& source = Current();
    return source.owner && source.canRayTouch;
}
