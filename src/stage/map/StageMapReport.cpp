/*
 * Sums up a built map as text and measures how much of its grid is connected to the enter point.
 * Describe makes separate passes over the grid and the structure lists, then formats the totals;
 * its last line compares the cells CountReachableFromEnter finds with all cells that carry
 * Reachable. Nothing here changes the map.
 */
#include "stage/map/StageMapReport.h"

#include "engine/core/Transform.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CashDesk.h"
#include "stage/structures/CashDeskSelfPickup.h"
#include "stage/structures/CraftingStation.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/DecoObject.h"
#include "stage/structures/ProductTable.h"
#include "stage/structures/UpgradeStation.h"

#include <deque>
#include <fmt/format.h>
#include <unordered_set>

namespace {

// Works for any type with IsAvailable; the list must hold no null pointers.
template <class T> int CountShown(const std::vector<T*>& list) {
    int shown = 0;
    for (const T* item : list) {
        shown += item->IsAvailable() ? 1 : 0;
    }
    return shown;
}

} // namespace

// A breadth-first flood over Walkable cells that collects each Reachable cell it touches. The two
// flags are tested apart because a cell can be Reachable without being Walkable: a walk may end
// there but not pass through. Returns 0 without an enter point or a ground layer.
int StageMapReport::CountReachableFromEnter(const StageMap& map) {
    const engine::Transform* enter = map.EnterPoint();
    if (enter == nullptr || map.GroundMap() == nullptr) {
        return 0;
    }
    const engine::Vector2Int start = Utils::CoordinateUtil::ToCell(enter->Position(), *map.GroundMap());
    std::unordered_set<engine::Vector2Int, CellHash> seen{start};
    std::unordered_set<engine::Vector2Int, CellHash> ends;
    std::deque<engine::Vector2Int> walk{start};
    // The loop tests only neighbours, so the start has to be counted here in case nothing walkable
    // leads back to it.
    if (map.HasTileState(start, TileState::Reachable)) {
        ends.insert(start);
    }
    while (!walk.empty()) {
        const engine::Vector2Int cell = walk.front();
        walk.pop_front();
        for (const engine::Vector2Int near : StageMapBase::GetNearCells(cell)) {
            if (map.HasTileState(near, TileState::Reachable)) {
                ends.insert(near);
            }
            // The insert into seen succeeds once per cell, so no cell is queued twice and the
            // flood ends. Undefined cells fail HasTileState, which keeps the walk on the map.
            if (map.HasTileState(near, TileState::Walkable) && seen.insert(near).second) {
                walk.push_back(near);
            }
        }
    }
    return static_cast<int>(ends.size());
}

std::string StageMapReport::Describe(const StageMap& map) {
    const engine::Vector2Int min = map.MinCell();
    const engine::Vector2Int max = map.MaxCell();
    int counts[8] = {};
    for (const auto& [cell, state] : map.TileStateByCell()) {
        // The three flags give values 0 to 7, so the state itself is the slot; the mask keeps the
        // index inside the array.
        ++counts[static_cast<int>(state) & 7];
    }
    int reachableCells = 0;
    for (const auto& [cell, state] : map.TileStateByCell()) {
        reachableCells += HasFlags(state, TileState::Reachable) ? 1 : 0;
    }
    int chairs = 0;
    int shownChairs = 0;
    for (const CustomerTable* table : map.CustomerTables()) {
        for (const CustomerChair* chair : table->ChairList()) {
            ++chairs;
            shownChairs += chair->IsAvailable() ? 1 : 0;
        }
    }
    int crafting = 0;
    for (const UpgradeStation* station : map.UpgradeStations()) {
        crafting += static_cast<int>(station->CraftingStationList().size());
    }
    int queueCells = 0;
    int waitingSpots = 0;
    int selfPickupDesks = 0;
    for (const CashDesk* desk : map.CashDesks()) {
        queueCells += static_cast<int>(desk->PathList().size());
        // A self-pickup desk is counted among the cash desks as well, and its waiting spots come
        // on top of its queue cells.
        if (const auto* selfPickup = dynamic_cast<const CashDeskSelfPickup*>(desk)) {
            ++selfPickupDesks;
            waitingSpots += static_cast<int>(selfPickup->WaitingSpotDataList().size());
        }
    }
    std::string text;
    // Both ends are included, and the y axis runs the other way: minCell holds the larger y. With
    // min.y 4 and max.y -5 that is 4 + 5 + 1 = 10 rows.
    text += fmt::format("map {} x {} cells, x {}..{}, y {}..{}, {} defined\n", max.x - min.x + 1, min.y - max.y + 1,
                        min.x, max.x, max.y, min.y, map.TileStateByCell().size());
    text += fmt::format("  structures: {} upgrade stations, {} crafting stations, {} customer tables ({} shown), "
                        "{} chairs ({} shown), {} cash desks ({} self-pickup, {} queue cells, {} waiting spots), "
                        "{} product tables, {} deco objects, {} wandering store\n",
                        map.UpgradeStations().size(), crafting, map.CustomerTables().size(),
                        CountShown(map.CustomerTables()), chairs, shownChairs, map.CashDesks().size(), selfPickupDesks,
                        queueCells, waitingSpots, map.ProductTables().size(), map.DecoObjects().size(),
                        map.GetWanderingStore() != nullptr ? 1 : 0);
    text += fmt::format("  employees: {} ({} shown)\n", map.Employees().size(), CountShown(map.Employees()));
    // Only four of the eight slots are printed, so these numbers add up to the defined total only
    // when no cell has another mix of flags.
    text += fmt::format("  tiles: {} blocked, {} reachable only, {} walk and reach, {} open floor\n",
                        counts[static_cast<int>(TileState::None)], counts[static_cast<int>(TileState::Reachable)],
                        counts[static_cast<int>(TileState::Walkable | TileState::Reachable)],
                        counts[static_cast<int>(TileState::Default)]);
    text += fmt::format("  reachable cells: {} of {} can be walked to from the enter point",
                        CountReachableFromEnter(map), reachableCells);
    return text;
}
