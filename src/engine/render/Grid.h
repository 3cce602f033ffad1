#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The cell layout shared by the tilemaps below it: rectangular cells of cellSize world units, cell (0, 0)
// having its lower-left corner at the local origin.
class Grid : public Component {
public:
    // The map art is drawn to this cell; layouts and templates rely on it.
    static constexpr Vector3 kDefaultCellSize{0.7f, 0.7f, 0};

    std::string_view TypeName() const override { return "Grid"; }
    static const FieldList<Grid>& Fields();

    Vector3 cellSize = kDefaultCellSize;

    // Lower-left corner of the cell, in the given layout's local space.
    static Vector3 CellToLocal(Vector3Int cell, Vector3 cellSize);
    // Floor of local / cellSize per axis, forgiving float error at the edges (see Grid.cpp); an axis of size
    // 0 maps to cell 0.
    static Vector3Int LocalToCell(Vector3 local, Vector3 cellSize);
    static Vector3 CellCenterLocal(Vector3Int cell, Vector3 cellSize);

    // The same through this grid's own transform.
    Vector3 CellToWorld(Vector3Int cell) const;
    Vector3Int WorldToCell(Vector3 world) const;
    Vector3 GetCellCenterWorld(Vector3Int cell) const;

protected:
    bool WantsFrameCallbacks() const override { return false; }
};

} // namespace engine
