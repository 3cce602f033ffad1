/*
 * Keeps tiles sparsely by cell and converts between cells, the map's local space and the world.
 * The conversions get their cell size from the nearest Grid at or above this object, leave the
 * cell arithmetic to Grid, and apply this object's own transform for world positions. A tile and
 * its matrix share one entry, so a matrix lasts only as long as its tile. Templates and copies
 * carry the entries as a flat list, read by CellsOf and written back by SetCells.
 */
#include "engine/render/Tilemap.h"

#include "engine/assets/MathCodecs.h"
#include "engine/assets/ReferenceResolver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Grid.h"

#include <algorithm>

namespace engine {

void Tilemap::SetTile(Vector3Int cell, TilePtr tile) {
    // A null tile is never stored, so HasTile, TileCount and CellBounds can go by the entries
    // alone.
    if (tile == nullptr) {
        tiles.erase(cell);
        return;
    }
    tiles[cell] = Cell{std::move(tile), Matrix4x4::Identity()};
}

TilePtr Tilemap::GetTile(Vector3Int cell) const {
    auto it = tiles.find(cell);
    return it != tiles.end() ? it->second.tile : nullptr;
}

void Tilemap::ClearAllTiles() {
    tiles.clear();
}

Matrix4x4 Tilemap::GetTransformMatrix(Vector3Int cell) const {
    auto it = tiles.find(cell);
    return it != tiles.end() ? it->second.matrix : Matrix4x4::Identity();
}

void Tilemap::SetTransformMatrix(Vector3Int cell, const Matrix4x4& matrix) {
    auto it = tiles.find(cell);
    if (it == tiles.end()) {
        Log::Warning("Tilemap '{}': no tile at ({}, {}, {}) to take a matrix", Name(), cell.x, cell.y, cell.z);
        return;
    }
    it->second.matrix = matrix;
}

BoundsInt Tilemap::CellBounds() const {
    if (tiles.empty()) {
        return {};
    }
    Vector3Int lo = tiles.begin()->first;
    Vector3Int hi = lo;
    // The map is ordered by z first, so its first and last entries do not give the extremes of x
    // and y; that takes the full walk.
    for (const auto& [cell, unused] : tiles) {
        lo = {std::min(lo.x, cell.x), std::min(lo.y, cell.y), std::min(lo.z, cell.z)};
        hi = {std::max(hi.x, cell.x), std::max(hi.y, cell.y), std::max(hi.z, cell.z)};
    }
    // Both end cells count: tiles at x 2 and 5 give a size of 5 - 2 + 1 = 4. Without the 1, a
    // single tile would have no size.
    return {lo, hi - lo + Vector3Int{1, 1, 1}};
}

std::vector<Vector3Int> Tilemap::TileCells() const {
    std::vector<Vector3Int> out;
    out.reserve(tiles.size());
    for (const auto& [cell, unused] : tiles) {
        out.push_back(cell);
    }
    return out;
}

// The search starts at this object and the nearest Grid wins. Nothing is cached, so a change of
// parent takes effect at the next call.
Grid* Tilemap::LayoutGrid() const {
    // Walks parents whether active or not: a hidden map still has its layout.
    for (Transform* node = GetTransform(); node != nullptr; node = node->Parent()) {
        if (Grid* grid = node->GetGameObject()->GetComponent<Grid>()) {
            return grid;
        }
    }
    return nullptr;
}

Vector3 Tilemap::CellSize() const {
    if (Grid* grid = LayoutGrid()) {
        return grid->cellSize;
    }
    // The flag is never cleared, so a map warns once even if it gains a Grid and loses it again.
    if (!warnedNoGrid) {
        warnedNoGrid = true;
        Log::Warning("Tilemap '{}' has no Grid above it; using the default cell size", GetTransform()->HierarchyPath());
    }
    return Grid::kDefaultCellSize;
}

Vector3 Tilemap::CellToLocal(Vector3Int cell) const {
    return Grid::CellToLocal(cell, CellSize());
}

Vector3Int Tilemap::LocalToCell(Vector3 local) const {
    return Grid::LocalToCell(local, CellSize());
}

Vector3 Tilemap::CellToWorld(Vector3Int cell) const {
    return GetTransform()->TransformPoint(CellToLocal(cell));
}

Vector3Int Tilemap::WorldToCell(Vector3 world) const {
    // Undoes the steps of CellToWorld in reverse: first the transform, then the division into
    // cells.
    return LocalToCell(GetTransform()->InverseTransformPoint(world));
}

Vector3 Tilemap::GetCellCenterLocal(Vector3Int cell) const {
    return Grid::CellCenterLocal(cell, CellSize());
}

Vector3 Tilemap::GetCellCenterWorld(Vector3Int cell) const {
    return GetTransform()->TransformPoint(GetCellCenterLocal(cell));
}

Vector3 Tilemap::TilePointToWorld(Vector3Int cell, Vector3 pointInTile) const {
    Vector3 size = CellSize();
    // With a cell size of (2, 1, 0), the default anchor lies (1, 0.5, 0) from the cell's corner.
    Vector3 anchor = CellToLocal(cell) + Vector3::Scale(tileAnchor, size);
    // The matrix acts on the point before the anchor is added, so a rotation turns the tile about
    // its pivot and not about the cell's corner.
    return GetTransform()->TransformPoint(anchor + GetTransformMatrix(cell).MultiplyPoint3x4(pointInTile));
}

namespace {

// One set cell as templates and copies carry it; a matrix left out is the identity.
struct TilemapCell {
    Vector3Int cell;
    TilePtr tile;
    Matrix4x4 matrix = Matrix4x4::Identity();

    static const FieldList<TilemapCell>& Fields() {
        static const auto list = FieldList<TilemapCell>()
                                     .Add("cell", &TilemapCell::cell)
                                     .Add("tile", &TilemapCell::tile)
                                     .Add("matrix", &TilemapCell::matrix);
        return list;
    }
};

// Follows the map's own order, so equal maps give equal lists whatever order their tiles were set
// in.
std::vector<TilemapCell> CellsOf(const Tilemap& map) {
    std::vector<TilemapCell> cells;
    for (Vector3Int cell : map.TileCells()) {
        cells.push_back({cell, map.GetTile(cell), map.GetTransformMatrix(cell)});
    }
    return cells;
}

// The list replaces the map's tiles; a cell listed without a tile stays empty.
void SetCells(Tilemap& map, std::vector<TilemapCell> cells) {
    map.ClearAllTiles();
    for (const TilemapCell& entry : cells) {
        // The tile goes in before its matrix, since SetTile resets the matrix and an empty cell
        // takes none. If a cell is listed twice, the last entry wins.
        map.SetTile(entry.cell, entry.tile);
        if (entry.tile != nullptr && !entry.matrix.IsIdentity()) {
            map.SetTransformMatrix(entry.cell, entry.matrix);
        }
    }
}

} // namespace

const FieldList<Tilemap>& Tilemap::Fields() {
    static const auto list =
        FieldList<Tilemap>().Add("tileAnchor", &Tilemap::tileAnchor).Property("tiles", &CellsOf, &SetCells);
    return list;
}

} // namespace engine
