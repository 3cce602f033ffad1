/*
 * Hit tests and bounds for a circle, worked out in world space from a centre and radius derived
 * from the transform at each call. A radius of zero or less makes both hit tests fail.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/assets/MathCodecs.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector2 CircleCollider2D::WorldCenter() const {
    return GetTransform()->TransformPoint(offset);
}

float CircleCollider2D::WorldRadius() const {
    Vector3 scale = GetTransform()->LossyScale();
    return radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

bool CircleCollider2D::OverlapPoint(Vector2 point) const {
    float r = WorldRadius();
    return r > 0 && (point - WorldCenter()).SqrMagnitude() <= r * r;
}

std::optional<float> CircleCollider2D::IntersectRay(Vector2 origin, Vector2 direction, float maxDistance) const {
    float r = WorldRadius();
    if (r <= 0) {
        return std::nullopt;
    }
    Vector2 m = origin - WorldCenter();
    float c = m.SqrMagnitude() - r * r;
    // An origin inside must return before the test of b, which would turn away a ray leaving the
    // centre behind.
    if (c <= 0) {
        return 0.0f;
    }
    float b = Vector2::Dot(m, direction);
    float discriminant = b * b - c;
    if (b > 0 || discriminant < 0) {
        return std::nullopt; // pointing away, or passing beside
    }
    // The smaller root is the entry point. From 5 units away, heading straight at a circle of
    // radius 1, b is -5, c is 24 and the discriminant 1, so t is 4.
    float t = -b - std::sqrt(discriminant);
    if (t > maxDistance) {
        return std::nullopt;
    }
    return std::max(t, 0.0f);
}

Bounds CircleCollider2D::GetBounds() const {
    float r = WorldRadius();
    Vector2 c = WorldCenter();
    return {Vector3{c.x, c.y, GetTransform()->Position().z}, Vector3{2 * r, 2 * r, 0}};
}

const FieldList<CircleCollider2D>& CircleCollider2D::Fields() {
    static const auto list = FieldList<CircleCollider2D>()
                                 .Add("offset", &Collider2D::offset)
                                 .Add("isTrigger", &Collider2D::isTrigger)
                                 .Add("radius", &CircleCollider2D::radius);
    return list;
}

} // namespace engine
