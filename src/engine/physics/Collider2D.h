#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>

namespace engine {

// Base of the 2D shapes that Physics2D queries. Shapes follow their transform (position, z rotation, lossy
// scale, mirroring); z is ignored. A disabled collider or one on an inactive object is never hit.
class Collider2D : public Component {
public:
    // Centre of the shape in the object's local space.
    Vector2 offset;
    // Kept for game code that tells touch areas from solid shapes; queries hit both.
    bool isTrigger = false;

    virtual bool OverlapPoint(Vector2 point) const = 0;
    // Distance along a ray (direction of length 1) to where it enters the shape, 0 when the origin is inside;
    // nullopt when it does not reach the shape within maxDistance.
    virtual std::optional<float> IntersectRay(Vector2 origin, Vector2 direction, float maxDistance) const = 0;
    // World-space box around the shape.
    virtual Bounds GetBounds() const = 0;

protected:
    bool WantsFrameCallbacks() const override { return false; }
};

} // namespace engine
