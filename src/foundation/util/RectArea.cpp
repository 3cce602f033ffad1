/*
 * Keeps a position inside a rectangle that follows its object. The bounds are worked out from the
 * transform's position on each call, so moving the object moves the area with no further update.
 */
#include "foundation/util/RectArea.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"

namespace Utils {

const engine::FieldList<RectArea>& RectArea::Fields() {
    static const auto list =
        engine::FieldList<RectArea>().Add("width", &RectArea::width).Add("height", &RectArea::height);
    return list;
}

engine::Vector3 RectArea::Center() const {
    return GetTransform()->Position();
}

engine::Vector3 RectArea::ClampPosition(engine::Vector3 target, float halfWidth, float halfHeight) const {
    // The margins shrink the area from both sides: width 10 around x 0 with halfWidth 4 leaves
    // [-6, 6], so x 9 becomes 6.
    const float minX = MinX() + halfWidth;
    const float maxX = MaxX() - halfWidth;
    const float minY = MinY() + halfHeight;
    const float maxY = MaxY() - halfHeight;
    engine::Vector3 clamped = target;
    if (clamped.x < minX) {
        clamped.x = minX;
    } else if (clamped.x > maxX) {
        clamped.x = maxX;
    }
    if (clamped.y < minY) {
        clamped.y = minY;
    } else if (clamped.y > maxY) {
        clamped.y = maxY;
    }
    return clamped;
}

} // namespace Utils
