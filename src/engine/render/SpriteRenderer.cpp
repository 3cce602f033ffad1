/*
 * Computes a sprite's world box and lists the renderer's serialized fields, its own and the two
 * sorting values inherited from Renderer. The box is built in local units around the pivot,
 * mirrored by the flips, and only then taken through the transform.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/assets/MathCodecs.h"
#include "engine/assets/ReferenceResolver.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <array>

namespace engine {

Bounds SpriteRenderer::GetBounds() const {
    const Transform* transform = GetTransform();
    Vector3 origin = transform->Position();
    if (sprite == nullptr) {
        return {origin, Vector3::Zero()};
    }
    Vector2 size = sprite->WorldSize();
    float xMin = -sprite->pivot.x * size.x;
    float xMax = (1.0f - sprite->pivot.x) * size.x;
    float yMin = -sprite->pivot.y * size.y;
    float yMax = (1.0f - sprite->pivot.y) * size.y;
    // A flip mirrors the picture about its pivot, so an off-centre pivot moves the box.
    if (flipX) {
        // With pivot 0.25 and width 4 the range is -1..3; swapping and negating makes it -3..1.
        // Negating without the swap would leave the minimum above the maximum.
        std::swap(xMin, xMax);
        xMin = -xMin;
        xMax = -xMax;
    }
    if (flipY) {
        std::swap(yMin, yMax);
        yMin = -yMin;
        yMax = -yMax;
    }
    std::array<Vector3, 4> corners = {Vector3{xMin, yMin}, Vector3{xMax, yMin}, Vector3{xMin, yMax},
                                      Vector3{xMax, yMax}};
    // All four corners are needed, since under rotation any of them can be the outermost. Starting
    // from a real corner rather than zero keeps the world origin out of the box.
    Vector3 first = transform->TransformPoint(corners[0]);
    Vector3 lo = first;
    Vector3 hi = first;
    for (size_t i = 1; i < corners.size(); ++i) {
        Vector3 p = transform->TransformPoint(corners[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
    }
    // The loop tracks x and y only, so the depth is set here and the box is flat.
    lo.z = origin.z;
    hi.z = origin.z;
    return Bounds::MinMax(lo, hi);
}

const FieldList<SpriteRenderer>& SpriteRenderer::Fields() {
    static const auto list = FieldList<SpriteRenderer>()
                                 .Add("sprite", &SpriteRenderer::sprite)
                                 .Add("color", &SpriteRenderer::color)
                                 .Add("flipX", &SpriteRenderer::flipX)
                                 .Add("flipY", &SpriteRenderer::flipY)
                                 .Add("sortingLayerName", &Renderer::sortingLayerName)
                                 .Add("sortingOrder", &Renderer::sortingOrder);
    return list;
}

} // namespace engine
