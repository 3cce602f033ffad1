#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

// A box of integer cells: position is the lowest cell, Max() is one past the highest.
struct BoundsInt {
    Vector3Int position;
    Vector3Int size;

    constexpr BoundsInt() = default;
    constexpr BoundsInt(Vector3Int positionValue, Vector3Int sizeValue) : position(positionValue), size(sizeValue) {}
    constexpr bool operator==(const BoundsInt&) const = default;

    constexpr Vector3Int Min() const { return position; }
    constexpr Vector3Int Max() const { return position + size; }
    constexpr bool Contains(Vector3Int cell) const {
        Vector3Int hi = Max();
        return cell.x >= position.x && cell.x < hi.x && cell.y >= position.y && cell.y < hi.y && cell.z >= position.z &&
               cell.z < hi.z;
    }

    // Every cell inside, x fastest, then y, then z: row by row from the bottom, as map code scans a layer.
    std::vector<Vector3Int> AllPositionsWithin() const {
        std::vector<Vector3Int> out;
        if (size.x <= 0 || size.y <= 0 || size.z <= 0) {
            return out;
        }
        out.reserve(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * static_cast<size_t>(size.z));
        Vector3Int hi = Max();
        for (int z = position.z; z < hi.z; ++z) {
            for (int y = position.y; y < hi.y; ++y) {
                for (int x = position.x; x < hi.x; ++x) {
                    out.emplace_back(x, y, z);
                }
            }
        }
        return out;
    }
};

} // namespace engine
