#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "stage/map/CellHash.h"
#include "stage/map/TileState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {
class Tilemap;
}

struct StageMapData;

using TileStateMap = std::unordered_map<engine::Vector2Int, TileState, CellHash>;

// A grid of cells with TileState flags over a ground tile layer: the running map and the layout editor's map.
// Every query is by cell and none changes the grid.
class StageMapBase : public engine::Component {
public:
    using CellCondition = bool (StageMapBase::*)(engine::Vector2Int cell, TileState tileState) const;

    // The defined cells and their flags.
    virtual const TileStateMap& TileStateByCell() const { return tileStateByCell; }
    virtual engine::Tilemap* GroundMap() const = 0;
    virtual void Generate(const StageMapData& mapData) = 0;
    // The ground only here; maps with structures add theirs.
    virtual void RefreshTiles() { CalcAllGroundTile(); }

    // The cell is defined and has every flag of tileState.
    bool HasTileState(engine::Vector2Int cell, TileState tileState) const;
    // The cell is defined and its state is exactly tileState.
    bool IsDefinedTileState(engine::Vector2Int cell, TileState tileState) const;
    std::optional<TileState> GetTileState(engine::Vector2Int cell) const;

    // The 8 neighbours, always N, S, E, W, NE, SE, NW, SW (N is y + 1). Path finding depends on this order for
    // its tie-breaks, so it is never sorted.
    static std::array<engine::Vector2Int, 8> GetNearCells(engine::Vector2Int cell);
    std::vector<engine::Vector2Int> GetNearConditionCellList(engine::Vector2Int cell, TileState tileState,
                                                             CellCondition condition) const;
    std::vector<engine::Vector2Int> GetNearDefinedCellList(engine::Vector2Int cell, TileState tileState) const;
    std::vector<engine::Vector2Int> GetNearStateCellList(engine::Vector2Int cell, TileState tileState) const;

    // Empties the grid, then every ground tile's cell becomes Default.
    void CalcAllGroundTile();

    // Rises with every change of the grid, so a reader that keeps a copy (the path finder) knows when to renew it.
    std::uint64_t GridVersion() const { return gridVersion; }

protected:
    void SetTileState(engine::Vector2Int cell, TileState tileState);
    void ClearTileStates();
    bool WantsFrameCallbacks() const override { return false; }

private:
    TileStateMap tileStateByCell;
    std::uint64_t gridVersion = 0;
};
