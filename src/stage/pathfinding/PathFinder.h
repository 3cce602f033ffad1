#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "stage/map/CellHash.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class StageMapBase;

// A* over the TileState grid of a map: eight-way moves, at most 100 expansions a search, and a cache of every
// answer per (start, target) pair, failures included, until SetMap or CacheClear. Cells of exactly Reachable
// (chairs, desk order cells, queue heads) can end a route but are never crossed; there is no corner test, and
// other characters are never in the way.
//
// The search keeps the rules of the sorted open list it was designed with: the smallest Final first, the newest
// among equal keys; a shorter way to a cell already open re-parents the first such node in open order and keeps
// its key; a cell may be open, and be expanded, more than once. Only the bookkeeping is faster: the grid is read
// into a flat array (renewed when the map's grid changes), closed cells and open nodes are stamped per search.
class PathFinder {
public:
    static constexpr int defaultWeight = 1;
    static constexpr int maxSafeCount = 100;

    // One search node. Goal is the cost from the start, Heuristic the estimate of the rest.
    struct Node {
        float Heuristic = 0;
        int Goal = 0;
        engine::Vector2Int Cell;
        const Node* Parent = nullptr;

        Node(const Node* parent, engine::Vector2Int cell, int weight, float heuristic);
        float Final() const { return Heuristic + static_cast<float>(Goal); }
        void ChangeParent(const Node* parent, int weight);
    };

    using Path = std::vector<engine::Vector2Int>;

    // The diagonal step cost is the constants value "PATH_FINDER_DIAGONAL_WEIGHT", truncated toward zero.
    explicit PathFinder(const StageMapBase* map);
    PathFinder(const StageMapBase* map, int diagonalWeight);

    // Binds the grid and empties the cache.
    void SetMap(const StageMapBase* map);
    // Empties the cache; every show or hide of a structure calls it.
    void CacheClear();

    // The cells from `from` to `to`, both included, or none. Every call returns a new list.
    std::optional<Path> FindPath(engine::Vector2Int from, engine::Vector2Int to);
    bool HasPath(engine::Vector2Int from, engine::Vector2Int to) { return FindPath(from, to).has_value(); }

    // diagonalWeight when |dx| + |dy| is 2, otherwise defaultWeight.
    int GetWeight(engine::Vector2Int cell, engine::Vector2Int nearCell) const;
    // 5 times the straight-line distance: the estimate outweighs the step costs, so the search runs greedily
    // toward the target and short shop routes stay well inside the expansion cap.
    static float GetHeuristic(engine::Vector2Int from, engine::Vector2Int to);
    // The cells of the node's parent chain, first ancestor first.
    static Path GetPaths(const Node& node);

    int DiagonalWeight() const { return diagonalWeight; }
    bool HasCache(engine::Vector2Int from, engine::Vector2Int to) const;
    std::size_t CacheCount() const { return pathCache.size(); }
    // Nodes the last search expanded (0 for an answer from the cache or one that needed no search).
    int LastExpandedCount() const { return lastExpanded; }

private:
    struct PairHash {
        std::size_t operator()(const std::pair<engine::Vector2Int, engine::Vector2Int>& pair) const {
            return CellHash()(pair.first) * 1000003u ^ CellHash()(pair.second);
        }
    };

    void RefreshGrid();
    std::uint8_t StateAt(int index) const { return states[static_cast<std::size_t>(index)]; }
    int IndexOf(engine::Vector2Int cell) const;
    std::optional<Path> Search(engine::Vector2Int from, engine::Vector2Int to);

    int diagonalWeight = 0;
    engine::Ref<const StageMapBase> map;
    std::unordered_map<std::pair<engine::Vector2Int, engine::Vector2Int>, std::optional<Path>, PairHash> pathCache;

    // The grid as a flat array with a border of two undefined cells, so every neighbour of a cell that a search
    // can expand lies inside it.
    std::uint64_t gridVersion = 0;
    bool hasGrid = false;
    int originX = 0;
    int originY = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> states;

    // One node of a search. `order` is its place in the open list as one number: the key's bits, then the
    // sequence reversed, so the smallest number is the smallest key and, among equal keys, the newest node.
    struct SearchNode {
        int parent;       // -1 for the start
        int cell;         // index into the flat grid, -1 off it
        int x;            // cell relative to the grid's origin
        int y;
        int goal;
        int nextSameCell; // the next node of the same cell, newest first
        float heuristic;
        bool isOpen;
        std::uint64_t order;
    };
    // Per-search scratch, stamped so that nothing is cleared between searches.
    std::uint32_t stamp = 0;
    std::vector<std::uint32_t> closedStamp;
    std::vector<std::uint32_t> openStamp;
    std::vector<int> openHead;
    // Per cell, at least the largest Goal of its open nodes: a new way no shorter than that re-parents nothing, so
    // the walk over the cell's nodes is skipped.
    std::vector<int> openGoalBound;
    std::vector<SearchNode> nodes; // sized once for the most a search can make
    int nodeCount = 0;
    // The open list as buckets of whole key values, each an unsorted list of `order` values: a new node goes to
    // the bucket of its key, the next node is the smallest order of the lowest bucket that holds one.
    std::vector<std::vector<std::uint64_t>> openBuckets;
    int lowestBucket = 0;
    int highestBucket = -1;
    int openCount = 0;
    int neighbourOffset[8] = {};
    std::vector<float> distanceTable;
    int lastExpanded = 0;
};
