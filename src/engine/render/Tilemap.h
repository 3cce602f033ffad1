#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/BoundsInt.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/TileAsset.h"

#include <map>
#include <vector>

namespace engine {

class Grid;

// Tiles on the cells of the Grid above it (on this object or a parent). Cell and world conversions go through
// this object's own transform with the grid's cell size.
class Tilemap : public Component {
public:
    std::string_view TypeName() const override { return "Tilemap"; }
    static const FieldList<Tilemap>& Fields();

    // Where in its cell a tile's sprite pivot sits, as a fraction of the cell.
    Vector3 tileAnchor{0.5f, 0.5f, 0};

    // A null tile clears the cell. Setting a tile resets the cell's matrix to identity.
    void SetTile(Vector3Int cell, TilePtr tile);
    TilePtr GetTile(Vector3Int cell) const;
    bool HasTile(Vector3Int cell) const { return tiles.contains(cell); }
    void ClearAllTiles();
    int TileCount() const { return static_cast<int>(tiles.size()); }

    // Identity for an empty cell. Setting the matrix of an empty cell is logged and ignored: the matrix
    // belongs to the tile placed there.
    Matrix4x4 GetTransformMatrix(Vector3Int cell) const;
    void SetTransformMatrix(Vector3Int cell, const Matrix4x4& matrix);

    // Smallest box holding every set tile; empty (zero size) with no tiles.
    BoundsInt CellBounds() const;
    // The cells holding a tile, x fastest, then y, then z.
    std::vector<Vector3Int> TileCells() const;

    // The grid above; without one the default cell size applies and the fault is logged once.
    Grid* LayoutGrid() const;
    Vector3 CellSize() const;

    Vector3 CellToLocal(Vector3Int cell) const;
    Vector3Int LocalToCell(Vector3 local) const;
    // Lower-left corner of the cell in world space.
    Vector3 CellToWorld(Vector3Int cell) const;
    // Floor per axis, so negative positions fall in negative cells.
    Vector3Int WorldToCell(Vector3 world) const;
    Vector3 GetCellCenterLocal(Vector3Int cell) const;
    Vector3 GetCellCenterWorld(Vector3Int cell) const;
    // A point in the tile's own space (sprite units around its pivot) through the cell's matrix, the anchor and
    // this transform: where the window backend draws each corner of the tile.
    Vector3 TilePointToWorld(Vector3Int cell, Vector3 pointInTile) const;

protected:
    bool WantsFrameCallbacks() const override { return false; }

private:
    struct Cell {
        TilePtr tile;
        Matrix4x4 matrix = Matrix4x4::Identity();
    };
    // Ordered z, then y, then x, so walking the map is the documented cell order.
    struct RowMajor {
        bool operator()(const Vector3Int& a, const Vector3Int& b) const {
            if (a.z != b.z) {
                return a.z < b.z;
            }
            if (a.y != b.y) {
                return a.y < b.y;
            }
            return a.x < b.x;
        }
    };

    std::map<Vector3Int, Cell, RowMajor> tiles;
    mutable bool warnedNoGrid = false;
};

} // namespace engine
