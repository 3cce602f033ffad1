/*
 * Keeps the grid of cell states behind every map and answers questions about single cells and
 * their neighbours. CalcAllGroundTile empties the grid and fills it from the ground layer; derived
 * maps then overwrite cells through SetTileState. Each write raises gridVersion, which is how a
 * reader with its own copy learns that the copy is old. Lookups use find, so asking about a cell
 * off the map never adds it.
 */
#include "stage/map/StageMapBase.h"

#include "engine/render/Tilemap.h"

bool StageMapBase::HasTileState(engine::Vector2Int cell, TileState tileState) const {
    const TileStateMap& grid = TileStateByCell();
    const auto found = grid.find(cell);
    return found != grid.end() && HasFlags(found->second, tileState);
}

// Stricter than HasTileState: a Default cell (7) has the Walkable flag, since 7 & 1 is 1, but is
// not exactly Walkable.
bool StageMapBase::IsDefinedTileState(engine::Vector2Int cell, TileState tileState) const {
    const TileStateMap& grid = TileStateByCell();
    const auto found = grid.find(cell);
    return found != grid.end() && found->second == tileState;
}

std::optional<TileState> StageMapBase::GetTileState(engine::Vector2Int cell) const {
    const TileStateMap& grid = TileStateByCell();
    const auto found = grid.find(cell);
    if (found == grid.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::array<engine::Vector2Int, 8> StageMapBase::GetNearCells(engine::Vector2Int cell) {
    const int x = cell.x;
    const int y = cell.y;
    return {{{x, y + 1},
             {x, y - 1},
             {x + 1, y},
             {x - 1, y},
             {x + 1, y + 1},
             {x + 1, y - 1},
             {x - 1, y + 1},
             {x - 1, y - 1}}};
}

std::vector<engine::Vector2Int> StageMapBase::GetNearConditionCellList(engine::Vector2Int cell, TileState tileState,
                                                                       CellCondition condition) const {
    std::vector<engine::Vector2Int> out;
    for (const engine::Vector2Int near : GetNearCells(cell)) {
        // The condition is a member pointer, so both list methods share this loop and keep the
        // order of GetNearCells.
        if ((this->*condition)(near, tileState)) {
            out.push_back(near);
        }
    }
    return out;
}

std::vector<engine::Vector2Int> StageMapBase::GetNearDefinedCellList(engine::Vector2Int cell,
                                                                     TileState tileState) const {
    return GetNearConditionCellList(cell, tileState, &StageMapBase::IsDefinedTileState);
}

std::vector<engine::Vector2Int> StageMapBase::GetNearStateCellList(engine::Vector2Int cell, TileState tileState) const {
    return GetNearConditionCellList(cell, tileState, &StageMapBase::HasTileState);
}

void StageMapBase::CalcAllGroundTile() {
    ClearTileStates();
    const engine::Tilemap* ground = GroundMap();
    // Without a ground layer the grid stays empty, so every cell counts as off the map.
    if (ground == nullptr) {
        return;
    }
    for (const engine::Vector3Int cell : ground->TileCells()) {
        SetTileState({cell.x, cell.y}, TileState::Default);
    }
}

void StageMapBase::SetTileState(engine::Vector2Int cell, TileState tileState) {
    tileStateByCell[cell] = tileState;
    ++gridVersion;
}

void StageMapBase::ClearTileStates() {
    tileStateByCell.clear();
    ++gridVersion;
}
