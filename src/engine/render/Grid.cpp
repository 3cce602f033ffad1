#include "engine/render/Grid.h"

#include "engine/assets/MathCodecs.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Cell corners land on products like 3 * 0.7f, and dividing back can give 2.9999998. A point within this
// fraction of a cell below an edge counts as on the edge, so CellToWorld then WorldToCell gives the cell back.
constexpr float kEdgeTolerance = 1e-4f;

int FloorCell(float local, float size) {
    if (size == 0.0f) {
        return 0;
    }
    float v = local / size;
    // Keeps the int conversion defined for positions no map reaches (NaN, far outside).
    constexpr float kLimit = 1 << 30;
    if (!std::isfinite(v)) {
        return 0;
    }
    v = std::clamp(v, -kLimit, kLimit);
    float nearest = std::round(v);
    if (std::fabs(v - nearest) < kEdgeTolerance) {
        return static_cast<int>(nearest);
    }
    return static_cast<int>(std::floor(v));
}

} // namespace

Vector3 Grid::CellToLocal(Vector3Int cell, Vector3 size) {
    return {static_cast<float>(cell.x) * size.x, static_cast<float>(cell.y) * size.y,
            static_cast<float>(cell.z) * size.z};
}

Vector3Int Grid::LocalToCell(Vector3 local, Vector3 size) {
    return {FloorCell(local.x, size.x), FloorCell(local.y, size.y), FloorCell(local.z, size.z)};
}

Vector3 Grid::CellCenterLocal(Vector3Int cell, Vector3 size) {
    return CellToLocal(cell, size) + Vector3{size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
}

Vector3 Grid::CellToWorld(Vector3Int cell) const {
    return GetTransform()->TransformPoint(CellToLocal(cell, cellSize));
}

Vector3Int Grid::WorldToCell(Vector3 world) const {
    return LocalToCell(GetTransform()->InverseTransformPoint(world), cellSize);
}

Vector3 Grid::GetCellCenterWorld(Vector3Int cell) const {
    return GetTransform()->TransformPoint(CellCenterLocal(cell, cellSize));
}

const FieldList<Grid>& Grid::Fields() {
    static const auto list = FieldList<Grid>().Add("cellSize", &Grid::cellSize);
    return list;
}

} // namespace engine
