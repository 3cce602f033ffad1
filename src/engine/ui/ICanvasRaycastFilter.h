#pragma once

#include "engine/core/Math.h"

namespace engine {

// A component on a graphic or above it that can veto a hit at a screen point (masks, canvas groups).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPos) const = 0;
};

} // namespace engine
