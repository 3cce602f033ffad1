#pragma once

#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

// An axis-aligned box in world units, stored as centre and size.
struct Bounds {
    Vector3 center;
    Vector3 size;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 centerValue, Vector3 sizeValue) : center(centerValue), size(sizeValue) {}
    constexpr bool operator==(const Bounds&) const = default;

    constexpr Vector3 Extents() const { return size * 0.5f; }
    constexpr Vector3 Min() const { return center - Extents(); }
    constexpr Vector3 Max() const { return center + Extents(); }
    // Inclusive on every face, so a point on the edge of a sprite counts as on it.
    constexpr bool Contains(Vector3 p) const {
        Vector3 lo = Min();
        Vector3 hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    static constexpr Bounds MinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }

    void Encapsulate(Vector3 p) {
        Vector3 lo = Min();
        Vector3 hi = Max();
        *this = MinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                       {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
};

} // namespace engine
