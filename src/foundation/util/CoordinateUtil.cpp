/*
 * Converts between directions, grid cells and world positions, and works out the drawing order of
 * a cell. Conversions take a tilemap explicitly or use the running stage's ground, which is shared
 * state set by SetRunningStageGrid and dropped by ClearRunningStageGrid or a runtime reset.
 * Without a live ground, the short forms log an error and return zeros, so the grid must be set
 * before they are used.
 */
#include "foundation/util/CoordinateUtil.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Tilemap.h"
#include "foundation/save/Const.h"

#include <cstdlib>
#include <stdexcept>

namespace Utils {
namespace {

// The ground and its cell bounds are kept together, so they are replaced and cleared as one.
struct RunningGrid {
    engine::Ref<engine::Tilemap> ground;
    engine::Vector2Int minCell;
    engine::Vector2Int maxCell;
};

RunningGrid& Running() {
    static RunningGrid grid;
    return grid;
}

const bool registered =
    engine::Runtime::RegisterReset("CoordinateUtil running stage", [] { CoordinateUtil::ClearRunningStageGrid(); });

// Looks the ground up on every call and may return null, so each caller checks the result before
// using it.
engine::Tilemap* RunningGround() {
    engine::Tilemap* ground = Running().ground.Get();
    if (ground == nullptr) {
        engine::Log::Error("use a only in the game");
    }
    return ground;
}

// Marked noreturn so that the switches above it can end without a return value.
[[noreturn]] void UnknownDirection() {
    throw std::invalid_argument("unknown direction");
}

} // namespace

// Front points down the y axis and Back points up it; the other conversions here rely on the same
// layout.
engine::Vector2Int CoordinateUtil::ToVector(Direction direction) {
    switch (direction) {
        case Direction::Left:
            return {-1, 0};
        case Direction::Right:
            return {1, 0};
        case Direction::Front:
            return {0, -1};
        case Direction::Back:
            return {0, 1};
    }
    UnknownDirection();
}

// The sign of y decides before x is looked at, so (5, -1) gives Front. A zero vector falls through
// to Left.
Direction CoordinateUtil::ToDirection(engine::Vector2Int vector) {
    if (vector.y > 0) {
        return Direction::Back;
    }
    if (vector.y < 0) {
        return Direction::Front;
    }
    return vector.x > 0 ? Direction::Right : Direction::Left;
}

// Same rule as for cells, without any tolerance: a tiny y such as 0.001 still outweighs a large x.
Direction CoordinateUtil::ToDirection(engine::Vector2 vector) {
    if (vector.y > 0) {
        return Direction::Back;
    }
    if (vector.y < 0) {
        return Direction::Front;
    }
    return vector.x > 0 ? Direction::Right : Direction::Left;
}

engine::Vector3 CoordinateUtil::ToRotation(Direction direction) {
    switch (direction) {
        case Direction::Left:
            return {0, 0, 90};
        case Direction::Right:
            return {0, 0, -90};
        case Direction::Front:
            return {0, 0, 0};
        case Direction::Back:
            return {0, 0, 180};
    }
    // A value outside the enum gives no rotation here, whereas ToVector and the turning methods
    // throw.
    return {};
}

// The cycle is Left, Back, Right, Front and Left again, which is clockwise with Back pointing up.
// RotateAnticlockwise must stay its exact inverse.
Direction CoordinateUtil::RotateClockwise(Direction direction) {
    switch (direction) {
        case Direction::Left:
            return Direction::Back;
        case Direction::Right:
            return Direction::Front;
        case Direction::Front:
            return Direction::Left;
        case Direction::Back:
            return Direction::Right;
    }
    UnknownDirection();
}

Direction CoordinateUtil::RotateAnticlockwise(Direction direction) {
    switch (direction) {
        case Direction::Left:
            return Direction::Front;
        case Direction::Right:
            return Direction::Back;
        case Direction::Front:
            return Direction::Right;
        case Direction::Back:
            return Direction::Left;
    }
    UnknownDirection();
}

// Equals two turns in either direction.
Direction CoordinateUtil::Reverse(Direction direction) {
    switch (direction) {
        case Direction::Left:
            return Direction::Right;
        case Direction::Right:
            return Direction::Left;
        case Direction::Front:
            return Direction::Back;
        case Direction::Back:
            return Direction::Front;
    }
    UnknownDirection();
}

engine::Vector2Int CoordinateUtil::ToCell(engine::Vector3 worldPosition) {
    const engine::Tilemap* ground = RunningGround();
    // The fallback (0, 0) can also be a real cell, so a caller that must tell them apart asks
    // HasRunningStageGrid first.
    return ground != nullptr ? ToCell(worldPosition, *ground) : engine::Vector2Int{};
}

engine::Vector2Int CoordinateUtil::ToCell(engine::Vector3 worldPosition, const engine::Tilemap& tilemap) {
    const engine::Vector3Int cell = tilemap.WorldToCell(worldPosition);
    return {cell.x, cell.y};
}

engine::Vector3 CoordinateUtil::ToWorld(engine::Vector2Int cell) {
    const engine::Tilemap* ground = RunningGround();
    return ground != nullptr ? ToWorld(cell, *ground) : engine::Vector3{};
}

engine::Vector3 CoordinateUtil::ToWorld(engine::Vector2Int cell, const engine::Tilemap& tilemap) {
    engine::Vector3 centre = tilemap.GetCellCenterWorld({cell.x, cell.y, 0});
    // The tilemap's own depth is discarded, so every returned position lies on the z = 0 plane.
    centre.z = 0;
    return centre;
}

// Snaps a position to the centre of the cell that contains it.
engine::Vector3 CoordinateUtil::ToCellWorldPosition(engine::Vector3 worldPosition, const engine::Tilemap& tilemap) {
    return ToWorld(ToCell(worldPosition, tilemap), tilemap);
}

int CoordinateUtil::GetOrder(engine::Vector2Int cell) {
    // Used only as a check: the order itself needs just the stored bounds, which mean nothing
    // without a ground.
    if (RunningGround() == nullptr) {
        return 0;
    }
    return GetOrder(cell, Running().minCell, Running().maxCell);
}

int CoordinateUtil::GetOrder(engine::Vector2Int cell, engine::Vector2Int minCell, engine::Vector2Int maxCell) {
    const int rowWidth = maxCell.x - minCell.x + 1;
    // Cells are numbered row by row from minCell. With bounds (0, 0) to (9, 9) a row is 10 wide,
    // so cell (3, 2) is number 3 + 2 x 10 = 23, and its order is 23 x CellOrderGap + 100. Only the
    // x of maxCell matters.
    return ((cell.x - minCell.x) + std::abs(cell.y - minCell.y) * rowWidth) * Const::CellOrderGap + 100;
}

void CoordinateUtil::SetRunningStageGrid(engine::Tilemap* ground, engine::Vector2Int minCell,
                                         engine::Vector2Int maxCell) {
    // Overwrites the previous stage's grid completely, so no old bounds remain beside a new
    // ground.
    Running() = RunningGrid{ground, minCell, maxCell};
}

void CoordinateUtil::ClearRunningStageGrid() {
    Running() = RunningGrid{};
}

bool CoordinateUtil::HasRunningStageGrid() {
    // Asks the reference directly, so unlike RunningGround it logs nothing when there is no grid.
    return Running().ground.IsAlive();
}

} // namespace Utils
