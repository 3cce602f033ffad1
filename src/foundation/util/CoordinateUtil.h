#pragma once

#include "engine/core/Math.h"
#include "foundation/util/Direction.h"

namespace engine {
class Tilemap;
}

namespace Utils {

// Cells, world positions and facings of the stage grid, and the sprite sorting order of a cell.
//
// The forms without a tilemap work on the running stage: the stage manager states its ground tilemap and its
// bounds with SetRunningStageGrid when a map is built. Without one (or once that tilemap is destroyed) they log
// "use a only in the game" and give (0, 0), the zero vector or 0.
class CoordinateUtil {
public:
    CoordinateUtil() = delete;

    // Left (-1, 0), Right (1, 0), Front (0, -1), Back (0, 1). Throws std::invalid_argument("unknown direction")
    // for a value outside the four: only a bad cast makes one.
    static engine::Vector2Int ToVector(Direction direction);
    // y decides before x: y > 0 Back, y < 0 Front, then x > 0 Right, else Left (also for (0, 0)).
    static Direction ToDirection(engine::Vector2Int vector);
    static Direction ToDirection(engine::Vector2 vector);
    // Euler angles about z: Left +90, Right -90, Front 0, Back 180; any other value no rotation.
    static engine::Vector3 ToRotation(Direction direction);
    // The three turns throw std::invalid_argument("unknown direction") outside the four values.
    static Direction RotateClockwise(Direction direction);
    static Direction RotateAnticlockwise(Direction direction);
    static Direction Reverse(Direction direction);

    static engine::Vector2Int ToCell(engine::Vector3 worldPosition);
    static engine::Vector2Int ToCell(engine::Vector3 worldPosition, const engine::Tilemap& tilemap);
    // The world centre of the cell, z = 0.
    static engine::Vector3 ToWorld(engine::Vector2Int cell);
    static engine::Vector3 ToWorld(engine::Vector2Int cell, const engine::Tilemap& tilemap);
    // The centre of the cell that holds the position (snapping).
    static engine::Vector3 ToCellWorldPosition(engine::Vector3 worldPosition, const engine::Tilemap& tilemap);

    // ((x - MinCell.x) + |y - MinCell.y| * rowWidth) * CellOrderGap + 100, rowWidth = MaxCell.x - MinCell.x + 1:
    // further right draws later within a row, each row toward the front starts a whole row higher, and no two
    // cells of the map share an order. (A row width of MaxCell.x alone, one short, made the last cell of a row
    // draw level with the first of the next.)
    static int GetOrder(engine::Vector2Int cell);
    // The same against given bounds: MinCell is the map's top-left cell, MaxCell its bottom-right.
    static int GetOrder(engine::Vector2Int cell, engine::Vector2Int minCell, engine::Vector2Int maxCell);

    // The running stage's ground tilemap and bounds; held by handle, so a destroyed map reads as no stage.
    static void SetRunningStageGrid(engine::Tilemap* ground, engine::Vector2Int minCell, engine::Vector2Int maxCell);
    static void ClearRunningStageGrid();
    static bool HasRunningStageGrid();
};

} // namespace Utils
