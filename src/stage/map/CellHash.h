#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// Hash of a grid cell for the unordered maps keyed by cell.
struct CellHash {
    std::size_t operator()(engine::Vector2Int cell) const {
        const auto x = static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.x));
        const auto y = static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.y));
        return std::hash<std::uint64_t>()((x << 32) | y);
    }
};
