#pragma once

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

#include <limits>
#include <vector>

namespace engine {

class Collider2D;

// One hit of a query. The collider pointer is for use this frame; keep a Ref<Collider2D> to hold on to it.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    float distance = 0;

    explicit operator bool() const { return collider != nullptr; }
};

// Point and ray queries over the colliders of the loaded scenes, filtered by the layer mask of each
// collider's object. Skipped: inactive objects, disabled colliders.
//
// Hit order, for every query: the newest object first (creation order, latest created leads), and on one
// object the newest collider first. Objects placed later sit over older ones in this game, so the newest is
// the one a tap means. Ray hits sort by distance first and use that order for equal distances.
class Physics2D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::kEverything);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = LayerMask::kEverything);

    // The nearest hit along direction within distance. A zero direction or a zero distance makes it a point
    // query at origin (distance 0, point = origin), which is how taps pick objects. A ray starting inside a
    // shape hits it at distance 0. A negative distance is treated as zero.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                int layerMask = LayerMask::kEverything);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                                int layerMask = LayerMask::kEverything);
};

} // namespace engine
