#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle of size (local units) around offset, rotated and scaled with its transform.
class BoxCollider2D : public Collider2D {
public:
    std::string_view TypeName() const override { return "BoxCollider2D"; }
    static const FieldList<BoxCollider2D>& Fields();

    Vector2 size{1, 1};

    bool OverlapPoint(Vector2 point) const override;
    std::optional<float> IntersectRay(Vector2 origin, Vector2 direction, float maxDistance) const override;
    Bounds GetBounds() const override;

private:
    // False when the transform squashes the box flat (a zero scale), which makes it unhittable.
    bool HasArea() const;
};

} // namespace engine
