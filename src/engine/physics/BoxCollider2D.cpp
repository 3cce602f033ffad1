/*
 * Hit tests and bounds for a rectangle that turns and scales with its transform. Points and rays
 * are taken into the collider's local space, where the box is axis-aligned and plain range checks
 * on x and y are enough. Both hit tests ask HasArea first, because a transform with a zero scale
 * has no inverse to bring the query back with.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/assets/MathCodecs.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Inside is inclusive so a tap exactly on the edge of a building still selects it.
bool InsideBox(Vector2 local, Vector2 center, Vector2 half) {
    return std::fabs(local.x - center.x) <= half.x && std::fabs(local.y - center.y) <= half.y;
}

} // namespace

// A negative scale passes, so a mirrored box can still be hit, and so does a size of 0, which
// leaves a line or point that the inclusive tests can meet.
bool BoxCollider2D::HasArea() const {
    Vector3 scale = GetTransform()->LossyScale();
    return scale.x != 0.0f && scale.y != 0.0f && size.x >= 0.0f && size.y >= 0.0f;
}

bool BoxCollider2D::OverlapPoint(Vector2 point) const {
    if (!HasArea()) {
        return false;
    }
    Vector2 local = GetTransform()->InverseTransformPoint(point);
    return InsideBox(local, offset, size * 0.5f);
}

std::optional<float> BoxCollider2D::IntersectRay(Vector2 origin, Vector2 direction, float maxDistance) const {
    if (!HasArea()) {
        return std::nullopt;
    }
    // The local frame is an affine image of the world, so a ray's parameter is the same in both: solve the
    // slabs in local space and the answer is already a world distance.
    const Transform* transform = GetTransform();
    Vector2 o = transform->InverseTransformPoint(origin);
    // The difference of two mapped points drops the translation. d must stay unnormalized: at
    // scale 2 it has length 0.5, which keeps t in world units.
    Vector2 d = Vector2(transform->InverseTransformPoint(origin + direction)) - o;
    Vector2 half = size * 0.5f;
    float tMin = 0;
    float tMax = maxDistance;
    const float oAxis[2] = {o.x, o.y};
    const float dAxis[2] = {d.x, d.y};
    const float cAxis[2] = {offset.x, offset.y};
    const float hAxis[2] = {half.x, half.y};
    for (int axis = 0; axis < 2; ++axis) {
        float lo = cAxis[axis] - hAxis[axis];
        float hi = cAxis[axis] + hAxis[axis];
        // Dividing by a near-zero step would be meaningless; a ray parallel to these sides misses
        // only if its origin lies outside them.
        if (std::fabs(dAxis[axis]) < 1e-12f) {
            if (oAxis[axis] < lo || oAxis[axis] > hi) {
                return std::nullopt;
            }
            continue;
        }
        float t1 = (lo - oAxis[axis]) / dAxis[axis];
        float t2 = (hi - oAxis[axis]) / dAxis[axis];
        // For a 2x2 box at the world origin and a ray from (-3, 0) along +x, the x axis gives 2
        // and 4, so tMin becomes 2, the answer.
        tMin = std::max(tMin, std::min(t1, t2));
        tMax = std::min(tMax, std::max(t1, t2));
        if (tMin > tMax) {
            return std::nullopt;
        }
    }
    return tMin;
}

Bounds BoxCollider2D::GetBounds() const {
    const Transform* transform = GetTransform();
    Vector2 half = size * 0.5f;
    Vector3 first = transform->TransformPoint(offset - half);
    Bounds box(first, Vector3::Zero());
    // A rotation can make any corner the outermost, so all four are taken in; they share one z to
    // keep the box flat.
    for (Vector2 corner : {Vector2{half.x, -half.y}, Vector2{-half.x, half.y}, half}) {
        Vector3 p = transform->TransformPoint(offset + corner);
        box.Encapsulate({p.x, p.y, first.z});
    }
    return box;
}

const FieldList<BoxCollider2D>& BoxCollider2D::Fields() {
    static const auto list = FieldList<BoxCollider2D>()
                                 .Add("offset", &Collider2D::offset)
                                 .Add("isTrigger", &Collider2D::isTrigger)
                                 .Add("size", &BoxCollider2D::size);
    return list;
}

} // namespace engine
