/*
 * Finds a route between two grid cells with an A* search and remembers the answers. FindPath turns
 * away targets that are not Reachable, then tries the cache, then calls Search, which first renews
 * its flat copy of the grid if the map's version has moved on. Node storage, buckets and per-cell
 * arrays are reused between searches, with a stamp telling current marks from old ones. Ties are
 * part of the result: among equal keys the newest node goes first, so the order of pushes shapes
 * the route.
 */
#include "stage/pathfinding/PathFinder.h"

#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "stage/map/StageMapBase.h"
#include "stage/map/TileState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Marks cells off the map. All its bits are set, so it would pass a plain flag test and has to be
// compared for by itself.
constexpr std::uint8_t kUndefined = 0xFF;
// Two rings of undefined cells let a start one step off the map look at all eight neighbours
// without leaving the arrays.
constexpr int kBorder = 2;
// A search makes the start node, at most eight nodes per expansion and the result node.
constexpr std::size_t kMaxNodes = 2 + PathFinder::maxSafeCount * 8;

// Neighbour order N, S, E, W, NE, SE, NW, SW, as the map gives it.
constexpr int kNeighbourX[8] = {0, 0, 1, -1, 1, 1, -1, -1};
constexpr int kNeighbourY[8] = {1, -1, 0, 0, 1, -1, 1, -1};
// Squared distances up to this are looked up rather than taken the root of.
constexpr std::size_t kMaxDistanceTable = 1u << 16;
// Whole key values get a bucket each; larger keys share the last one, which keeps the order exact, only slower.
constexpr int kBucketCount = 2048;

// Key 12.7 goes to bucket 12, and everything from 2047 up to the last one. The negated test also
// sends a NaN to bucket 0, where a cast to int would be undefined.
int BucketOf(float key) {
    if (!(key > 0)) {
        return 0;
    }
    return key >= static_cast<float>(kBucketCount - 1) ? kBucketCount - 1 : static_cast<int>(key);
}

constexpr std::uint8_t kWalkable = static_cast<std::uint8_t>(TileState::Walkable);
constexpr std::uint8_t kReachable = static_cast<std::uint8_t>(TileState::Reachable);

// Positions in the open list as numbers: a float key mapped to an unsigned order (negative keys below positive
// ones), then the sequence reversed, then the node. Comparing two of them compares key, then newest first, as a
// sorted list whose comparer never answers "equal" orders a new entry in front of its equals.
std::uint64_t OpenOrder(float key, std::uint32_t sequence, int node) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &key, sizeof bits);
    // Negative floats grow in bit pattern as they fall in value, so all their bits are flipped;
    // the others only get the top bit set, which places them above.
    bits = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    return static_cast<std::uint64_t>(bits) << 32 | static_cast<std::uint64_t>(0xFFFFu - sequence) << 16 |
           static_cast<std::uint64_t>(node);
}

int NodeOf(std::uint64_t order) {
    return static_cast<int>(order & 0xFFFFu);
}

} // namespace

PathFinder::Node::Node(const Node* parent, engine::Vector2Int cell, int weight, float heuristic)
    : Heuristic(heuristic), Goal(weight + (parent != nullptr ? parent->Goal : 0)), Cell(cell), Parent(parent) {}

// Unlike in the constructor, the parent must not be null. Only this node's Goal changes; nodes
// already hanging below it keep theirs.
void PathFinder::Node::ChangeParent(const Node* parent, int weight) {
    Parent = parent;
    Goal = weight + parent->Goal;
}

PathFinder::PathFinder(const StageMapBase* stageMap)
    : PathFinder(stageMap, static_cast<int>(
                               Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::PathFinderDiagonalWeight))) {
}

PathFinder::PathFinder(const StageMapBase* stageMap, int diagonal) : diagonalWeight(diagonal), map(stageMap) {
    // NodeOf reads the number back from the low 16 bits, and OpenOrder subtracts the sequence from
    // 0xFFFF, so neither may outgrow that.
    static_assert(kMaxNodes < 0xFFFF, "node numbers and sequences must fit the open order's 16 bits");
    // Sized once for the largest search and not resized by Search, which holds references into it
    // while adding nodes.
    nodes.resize(kMaxNodes);
    openBuckets.resize(kBucketCount);
}

void PathFinder::SetMap(const StageMapBase* stageMap) {
    map = stageMap;
    // Another map may happen to have the same version number, so the version test alone would keep
    // the old map's grid.
    hasGrid = false;
    CacheClear();
}

void PathFinder::CacheClear() {
    pathCache.clear();
}

// Meant for neighbouring cells: a diagonal step differs by 1 on both axes, which sums to 2. Two
// cells in a straight line two apart would also sum to 2.
int PathFinder::GetWeight(engine::Vector2Int cell, engine::Vector2Int nearCell) const {
    const int distance = std::abs(cell.x - nearCell.x) + std::abs(cell.y - nearCell.y);
    return distance == 2 ? diagonalWeight : defaultWeight;
}

// Five times the straight-line distance: 3 across and 4 up gives 25.
float PathFinder::GetHeuristic(engine::Vector2Int from, engine::Vector2Int to) {
    const float dx = static_cast<float>(from.x - to.x);
    const float dy = static_cast<float>(from.y - to.y);
    return 5.0f * std::sqrt(dx * dx + dy * dy);
}

// Walks from the end to the start through the parents, then reverses, so the path holds both ends
// with the start first.
PathFinder::Path PathFinder::GetPaths(const Node& node) {
    Path path;
    for (const Node* at = &node; at != nullptr; at = at->Parent) {
        path.push_back(at->Cell);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

bool PathFinder::HasCache(engine::Vector2Int from, engine::Vector2Int to) const {
    return pathCache.contains({from, to});
}

// Copies the hash map of cells into one flat array with a border, so that Search reaches a
// neighbour by adding an offset. Does nothing while the version is unchanged.
void PathFinder::RefreshGrid() {
    const StageMapBase* grid = map.Get();
    if (grid == nullptr) {
        hasGrid = false;
        return;
    }
    if (hasGrid && grid->GridVersion() == gridVersion) {
        return;
    }
    const TileStateMap& cells = grid->TileStateByCell();
    int minX = 0;
    int minY = 0;
    // With no cells at all these values give a width and height of 4, all border, so the arrays
    // are never empty.
    int maxX = -1;
    int maxY = -1;
    bool first = true;
    for (const auto& [cell, state] : cells) {
        if (first) {
            minX = maxX = cell.x;
            minY = maxY = cell.y;
            first = false;
            continue;
        }
        minX = std::min(minX, cell.x);
        maxX = std::max(maxX, cell.x);
        minY = std::min(minY, cell.y);
        maxY = std::max(maxY, cell.y);
    }
    originX = minX - kBorder;
    originY = minY - kBorder;
    // Cells with x from 3 to 7 give originX 1 and width 7 - 3 + 1 + 4 = 9.
    width = maxX - minX + 1 + 2 * kBorder;
    height = maxY - minY + 1 + 2 * kBorder;
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    states.assign(size, kUndefined);
    for (const auto& [cell, state] : cells) {
        states[static_cast<std::size_t>(IndexOf(cell))] = static_cast<std::uint8_t>(state);
    }
    for (int k = 0; k < 8; ++k) {
        // Rows follow each other by y, so with width 9 north is +9 and south-west is -10.
        neighbourOffset[k] = kNeighbourY[k] * width + kNeighbourX[k];
    }
    // The estimate by squared distance, computed as GetHeuristic computes it, so the lookup gives the same floats.
    const std::size_t largest =
        std::min(static_cast<std::size_t>(width) * width + static_cast<std::size_t>(height) * height + 1,
                 kMaxDistanceTable);
    distanceTable.resize(largest);
    for (std::size_t squared = 0; squared < largest; ++squared) {
        distanceTable[squared] = 5.0f * std::sqrt(static_cast<float>(squared));
    }
    // The stamp restarts at 0 together with the arrays; Search raises it before use, so no cell
    // looks marked.
    closedStamp.assign(size, 0);
    openStamp.assign(size, 0);
    openHead.assign(size, -1);
    openGoalBound.assign(size, 0);
    stamp = 0;
    gridVersion = grid->GridVersion();
    hasGrid = true;
}

// Gives -1 outside the bordered rectangle. Cells in the border do get an index, and their state is
// undefined.
int PathFinder::IndexOf(engine::Vector2Int cell) const {
    const int x = cell.x - originX;
    const int y = cell.y - originY;
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return -1;
    }
    return y * width + x;
}

// The target is checked against the live grid before the cache, so a stored path to a cell that
// has lost Reachable is not returned. Cached answers and a start equal to the target leave
// lastExpanded at 0.
std::optional<PathFinder::Path> PathFinder::FindPath(engine::Vector2Int from, engine::Vector2Int to) {
    lastExpanded = 0;
    const StageMapBase* grid = map.Get();
    if (grid == nullptr || !grid->HasTileState(to, TileState::Reachable)) {
        return std::nullopt;
    }
    if (const auto cached = pathCache.find({from, to}); cached != pathCache.end()) {
        return cached->second;
    }
    if (from == to) {
        return Path{from};
    }
    std::optional<Path> result = Search(from, to);
    // Failures are stored too, so a pair without a route is not searched again until the cache is
    // cleared.
    pathCache.emplace(std::make_pair(from, to), result);
    return result;
}

// Runs A* on indices into the flat grid and returns the cells from start to target, or nothing if
// the open list runs dry or maxSafeCount expansions are used up. The start itself need not be
// walkable or even on the map.
std::optional<PathFinder::Path> PathFinder::Search(engine::Vector2Int from, engine::Vector2Int to) {
    RefreshGrid();
    if (!hasGrid) {
        return std::nullopt;
    }
    // A new stamp makes all marks of earlier searches stale without clearing the arrays. When the
    // counter wraps to 0 they are really cleared, or very old marks could match again.
    if (++stamp == 0) {
        std::fill(closedStamp.begin(), closedStamp.end(), 0);
        std::fill(openStamp.begin(), openStamp.end(), 0);
        stamp = 1;
    }
    nodeCount = 0;
    // Only the range the last search used can hold leftovers, so the other buckets are not
    // touched.
    for (int bucket = lowestBucket; bucket <= highestBucket; ++bucket) {
        openBuckets[static_cast<std::size_t>(bucket)].clear();
    }
    lowestBucket = kBucketCount;
    highestBucket = -1;
    openCount = 0;
    std::uint32_t sequence = 0;

    const int toIndex = IndexOf(to);
    // Such a target is not Walkable and the neighbour loop would skip it, so it gets a step of its
    // own below.
    const bool toExactlyReachable = StateAt(toIndex) == kReachable;
    // A start beyond the first border ring has only undefined neighbours.
    const int fromX = from.x - originX;
    const int fromY = from.y - originY;
    const bool fromInside = fromX >= 1 && fromY >= 1 && fromX < width - 1 && fromY < height - 1;
    const int targetX = to.x - originX;
    const int targetY = to.y - originY;
    const auto add = [&](int parent, int index, int x, int y, int goal, float heuristic) -> SearchNode& {
        SearchNode& node = nodes[static_cast<std::size_t>(nodeCount++)];
        node = {parent, index, x, y, goal, -1, heuristic, false, 0};
        return node;
    };
    // Adds an open node and files it by goal plus estimate. A cell can have several open nodes at
    // once; they are chained through nextSameCell from openHead, and openGoalBound is kept at or
    // above the largest goal among them.
    const auto push = [&](int parent, int index, int x, int y, int goal) {
        const int dx = x - targetX;
        const int dy = y - targetY;
        const auto squared = static_cast<std::size_t>(dx * dx + dy * dy);
        const float heuristic =
            squared < distanceTable.size() ? distanceTable[squared] : GetHeuristic({x, y}, {targetX, targetY});
        const int number = nodeCount;
        SearchNode& node = add(parent, index, x, y, goal, heuristic);
        node.isOpen = true;
        node.order = OpenOrder(heuristic + static_cast<float>(goal), ++sequence, number);
        // A start outside the rectangle has index -1 and no per-cell slot.
        if (index >= 0) {
            const auto at = static_cast<std::size_t>(index);
            if (openStamp[at] != stamp) {
                openStamp[at] = stamp;
                openHead[at] = -1;
                openGoalBound[at] = goal;
            }
            node.nextSameCell = openHead[at];
            openHead[at] = number;
            openGoalBound[at] = std::max(openGoalBound[at], goal);
        }
        const int bucket = BucketOf(heuristic + static_cast<float>(goal));
        openBuckets[static_cast<std::size_t>(bucket)].push_back(node.order);
        lowestBucket = std::min(lowestBucket, bucket);
        highestBucket = std::max(highestBucket, bucket);
        ++openCount;
    };
    // Takes the node with the smallest order. Buckets are ascending ranges of keys, so the first
    // one that is not empty holds it, and only that one is scanned. The open list must not be
    // empty, or the walk over the buckets would run past the end.
    const auto popFirst = [&]() {
        while (openBuckets[static_cast<std::size_t>(lowestBucket)].empty()) {
            ++lowestBucket;
        }
        std::vector<std::uint64_t>& bucket = openBuckets[static_cast<std::size_t>(lowestBucket)];
        std::size_t best = 0;
        for (std::size_t i = 1; i < bucket.size(); ++i) {
            if (bucket[i] < bucket[best]) {
                best = i;
            }
        }
        const std::uint64_t order = bucket[best];
        // The order inside a bucket does not matter, so the last entry fills the gap instead of
        // shifting the rest.
        bucket[best] = bucket.back();
        bucket.pop_back();
        --openCount;
        return NodeOf(order);
    };

    // The start becomes node 0, which the border test in the loop relies on.
    push(-1, IndexOf(from), fromX, fromY, 0);

    int result = -1;
    int expanded = 0;
    while (openCount > 0 && expanded < maxSafeCount) {
        const int current = popFirst();
        SearchNode& here = nodes[static_cast<std::size_t>(current)];
        here.isOpen = false;
        const int cellIndex = here.cell;
        const int x = here.x;
        const int y = here.y;
        if (cellIndex >= 0) {
            closedStamp[static_cast<std::size_t>(cellIndex)] = stamp;
        }
        ++expanded;
        // Reading neighbours from here would leave the arrays. Nothing is pushed, so the search
        // ends without a route.
        if (current == 0 && !fromInside) {
            continue;
        }

        // From a cell next to the target, diagonals included, the route steps straight onto it and
        // ends.
        if (toExactlyReachable && std::abs(targetX - x) <= 1 && std::abs(targetY - y) <= 1 &&
            closedStamp[static_cast<std::size_t>(toIndex)] != stamp) {
            const int weight = std::abs(targetX - x) + std::abs(targetY - y) == 2 ? diagonalWeight : defaultWeight;
            add(current, toIndex, targetX, targetY, here.goal + weight, 0);
            result = nodeCount - 1;
            break;
        }

        for (int k = 0; k < 8; ++k) {
            const int nearIndex = cellIndex + neighbourOffset[k];
            const std::uint8_t state = states[static_cast<std::size_t>(nearIndex)];
            if ((state & kWalkable) == 0 || state == kUndefined ||
                closedStamp[static_cast<std::size_t>(nearIndex)] == stamp) {
                continue;
            }
            // The first four directions are the straight ones, so k alone tells which weight
            // applies.
            const int goal = here.goal + (k < 4 ? defaultWeight : diagonalWeight);
            const int nearX = x + kNeighbourX[k];
            const int nearY = y + kNeighbourY[k];
            // The search stops when the target is first seen as a neighbour, not when it would be
            // popped.
            if (nearIndex == toIndex) {
                add(current, nearIndex, nearX, nearY, goal, 0);
                result = nodeCount - 1;
                break;
            }
            // The first open node of that cell, in open order, that the new way beats.
            int better = -1;
            const auto near = static_cast<std::size_t>(nearIndex);
            // If no open node of this cell can have a larger goal, there is nothing to improve and
            // the chain need not be walked.
            if (openStamp[near] == stamp && openGoalBound[near] > goal) {
                int largest = 0;
                for (int other = openHead[near]; other >= 0; other = nodes[static_cast<std::size_t>(other)].nextSameCell) {
                    const SearchNode& candidate = nodes[static_cast<std::size_t>(other)];
                    // Popped nodes stay in the chain, so they have to be passed over here.
                    if (!candidate.isOpen) {
                        continue;
                    }
                    largest = std::max(largest, candidate.goal);
                    if (candidate.goal <= goal) {
                        continue;
                    }
                    if (better < 0 || candidate.order < nodes[static_cast<std::size_t>(better)].order) {
                        better = other;
                    }
                }
                openGoalBound[near] = largest;
            }
            if (better >= 0) {
                // The node gets the cheaper way but keeps its order value, and with it its place
                // in its bucket.
                nodes[static_cast<std::size_t>(better)].parent = current;
                nodes[static_cast<std::size_t>(better)].goal = goal;
                // The bound may now be too high, which only costs a walk.
                continue;
            }
            // Also reached when the cell already has an open node that is as good or better; the
            // new one joins the chain.
            push(current, nearIndex, nearX, nearY, goal);
        }
        if (result >= 0) {
            break;
        }
    }
    lastExpanded = expanded;
    if (result < 0) {
        return std::nullopt;
    }
    // The first walk over the parents counts the cells and the second fills the path from the
    // back, so it comes out start first. Adding the origin turns array positions back into map
    // cells.
    int length = 0;
    for (int node = result; node >= 0; node = nodes[static_cast<std::size_t>(node)].parent) {
        ++length;
    }
    Path path(static_cast<std::size_t>(length));
    for (int node = result; node >= 0; node = nodes[static_cast<std::size_t>(node)].parent) {
        const SearchNode& at = nodes[static_cast<std::size_t>(node)];
        path[static_cast<std::size_t>(--length)] = {at.x + originX, at.y + originY};
    }
    return path;
}
