#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle around offset. It stays round under uneven scale: the radius grows with the larger of the
// transform's x and y scale.
class CircleCollider2D : public Collider2D {
public:
    std::string_view TypeName() const override { return "CircleCollider2D"; }
    static const FieldList<CircleCollider2D>& Fields();

    float radius = 0.5f;

    Vector2 WorldCenter() const;
    float WorldRadius() const;

    bool OverlapPoint(Vector2 point) const override;
    std::optional<float> IntersectRay(Vector2 origin, Vector2 direction, float maxDistance) const override;
    Bounds GetBounds() const override;
};

} // namespace engine
