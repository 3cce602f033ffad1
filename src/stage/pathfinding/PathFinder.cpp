#include "stage/pathfinding/PathFinder.h"

#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "stage/map/StageMapBase.h"
#include "stage/map/TileState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::uint8_t kUndefined = 0xFF;
constexpr int kBorder = 2;
// A search makes the start node, at most eight nodes per expansion and the result node.
constexpr std::size_t kMaxNodes = 2 + PathFinder::maxSafeCount * 8;

constexpr std::uint8_t kWalkable = static_cast<std::uint8_t>(TileState::Walkable);
constexpr std::uint8_t kReachable = static_cast<std::uint8_t>(TileState::Reachable);

// Open order: the smallest key first, and among equal keys the newest, as a sorted list whose comparer never
// answers "equal" places a new entry in front of its equals.
struct OpenLater {
    template <class E> bool operator()(const E& a, const E& b) const {
        if (a.key != b.key) {
            return a.key > b.key;
        }
        return a.sequence < b.sequence;
    }
};

template <class E> bool OpensBefore(const E& a, const E& b) {
    return OpenLater()(b, a);
}

} // namespace

PathFinder::Node::Node(const Node* parent, engine::Vector2Int cell, int weight, float heuristic)
    : Heuristic(heuristic), Goal(weight + (parent != nullptr ? parent->Goal : 0)), Cell(cell), Parent(parent) {}

void PathFinder::Node::ChangeParent(const Node* parent, int weight) {
    Parent = parent;
    Goal = weight + parent->Goal;
}

PathFinder::PathFinder(const StageMapBase* stageMap)
    : PathFinder(stageMap, static_cast<int>(
                               Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::PathFinderDiagonalWeight))) {
}

PathFinder::PathFinder(const StageMapBase* stageMap, int diagonal) : diagonalWeight(diagonal), map(stageMap) {
    nodes.reserve(kMaxNodes);
    nextSameCell.reserve(kMaxNodes);
    isOpen.reserve(kMaxNodes);
    openKey.reserve(kMaxNodes);
}

void PathFinder::SetMap(const StageMapBase* stageMap) {
    map = stageMap;
    hasGrid = false;
    CacheClear();
}

void PathFinder::CacheClear() {
    pathCache.clear();
}

int PathFinder::GetWeight(engine::Vector2Int cell, engine::Vector2Int nearCell) const {
    const int distance = std::abs(cell.x - nearCell.x) + std::abs(cell.y - nearCell.y);
    return distance == 2 ? diagonalWeight : defaultWeight;
}

float PathFinder::GetHeuristic(engine::Vector2Int from, engine::Vector2Int to) {
    const float dx = static_cast<float>(from.x - to.x);
    const float dy = static_cast<float>(from.y - to.y);
    return 5.0f * std::sqrt(dx * dx + dy * dy);
}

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
    width = maxX - minX + 1 + 2 * kBorder;
    height = maxY - minY + 1 + 2 * kBorder;
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    states.assign(size, kUndefined);
    for (const auto& [cell, state] : cells) {
        states[static_cast<std::size_t>(IndexOf(cell))] = static_cast<std::uint8_t>(state);
    }
    closedStamp.assign(size, 0);
    openStamp.assign(size, 0);
    openHead.assign(size, -1);
    stamp = 0;
    gridVersion = grid->GridVersion();
    hasGrid = true;
}

int PathFinder::IndexOf(engine::Vector2Int cell) const {
    const int x = cell.x - originX;
    const int y = cell.y - originY;
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return -1;
    }
    return y * width + x;
}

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
    pathCache.emplace(std::make_pair(from, to), result);
    return result;
}

std::optional<PathFinder::Path> PathFinder::Search(engine::Vector2Int from, engine::Vector2Int to) {
    RefreshGrid();
    if (!hasGrid) {
        return std::nullopt;
    }
    if (++stamp == 0) {
        std::fill(closedStamp.begin(), closedStamp.end(), 0);
        std::fill(openStamp.begin(), openStamp.end(), 0);
        stamp = 1;
    }
    nodes.clear();
    nextSameCell.clear();
    isOpen.clear();
    openKey.clear();
    open.clear();
    std::uint32_t sequence = 0;

    const int toIndex = IndexOf(to);
    const bool toExactlyReachable = StateAt(toIndex) == kReachable;
    // A start beyond the first border ring has only undefined neighbours.
    const int fromX = from.x - originX;
    const int fromY = from.y - originY;
    const bool fromInside = fromX >= 1 && fromY >= 1 && fromX < width - 1 && fromY < height - 1;

    const auto addOpen = [&](int node) {
        const OpenEntry entry{nodes[static_cast<std::size_t>(node)].Final(), ++sequence, node};
        openKey[static_cast<std::size_t>(node)] = entry;
        open.push_back(entry);
        std::push_heap(open.begin(), open.end(), OpenLater());
    };
    const auto makeNode = [&](const Node* parent, engine::Vector2Int cell, int weight) {
        nodes.emplace_back(parent, cell, weight, GetHeuristic(cell, to));
        nextSameCell.push_back(-1);
        isOpen.push_back(false);
        openKey.push_back({});
        return static_cast<int>(nodes.size()) - 1;
    };

    addOpen(makeNode(nullptr, from, 0));
    isOpen[0] = true;
    if (const int index = IndexOf(from); index >= 0) {
        openStamp[static_cast<std::size_t>(index)] = stamp;
        openHead[static_cast<std::size_t>(index)] = 0;
    }

    const Node* resultNode = nullptr;
    int expanded = 0;
    while (!open.empty()) {
        if (expanded == maxSafeCount) {
            break;
        }
        std::pop_heap(open.begin(), open.end(), OpenLater());
        const int current = open.back().node;
        open.pop_back();
        isOpen[static_cast<std::size_t>(current)] = false;
        const Node* expandedNode = &nodes[static_cast<std::size_t>(current)];
        const engine::Vector2Int cell = expandedNode->Cell;
        const int cellIndex = IndexOf(cell);
        if (cellIndex >= 0) {
            closedStamp[static_cast<std::size_t>(cellIndex)] = stamp;
        }
        ++expanded;
        const bool hasNeighbours = cell != from || fromInside;
        if (!hasNeighbours) {
            continue;
        }
        const auto isClosed = [&](int index) { return closedStamp[static_cast<std::size_t>(index)] == stamp; };

        if (toExactlyReachable && std::abs(to.x - cell.x) <= 1 && std::abs(to.y - cell.y) <= 1 && !isClosed(toIndex)) {
            const int weight = GetWeight(cell, to);
            resultNode = &nodes[static_cast<std::size_t>(makeNode(expandedNode, to, weight))];
            break;
        }

        for (const engine::Vector2Int near : StageMapBase::GetNearCells(cell)) {
            const int nearIndex = IndexOf(near);
            if ((StateAt(nearIndex) & kWalkable) == 0 || StateAt(nearIndex) == kUndefined || isClosed(nearIndex)) {
                continue;
            }
            const int weight = GetWeight(cell, near);
            if (near == to) {
                resultNode = &nodes[static_cast<std::size_t>(makeNode(expandedNode, near, weight))];
                break;
            }
            const int goal = weight + expandedNode->Goal;
            // The first open node of that cell, in open order, that the new way beats.
            int better = -1;
            if (openStamp[static_cast<std::size_t>(nearIndex)] == stamp) {
                for (int at = openHead[static_cast<std::size_t>(nearIndex)]; at >= 0;
                     at = nextSameCell[static_cast<std::size_t>(at)]) {
                    if (!isOpen[static_cast<std::size_t>(at)] || nodes[static_cast<std::size_t>(at)].Goal <= goal) {
                        continue;
                    }
                    if (better < 0) {
                        better = at;
                        continue;
                    }
                    if (OpensBefore(openKey[static_cast<std::size_t>(at)], openKey[static_cast<std::size_t>(better)])) {
                        better = at;
                    }
                }
            }
            if (better >= 0) {
                nodes[static_cast<std::size_t>(better)].ChangeParent(expandedNode, weight);
                continue;
            }
            const int node = makeNode(expandedNode, near, weight);
            isOpen[static_cast<std::size_t>(node)] = true;
            if (openStamp[static_cast<std::size_t>(nearIndex)] != stamp) {
                openStamp[static_cast<std::size_t>(nearIndex)] = stamp;
                openHead[static_cast<std::size_t>(nearIndex)] = -1;
            }
            nextSameCell[static_cast<std::size_t>(node)] = openHead[static_cast<std::size_t>(nearIndex)];
            openHead[static_cast<std::size_t>(nearIndex)] = node;
            addOpen(node);
        }
        if (resultNode != nullptr) {
            break;
        }
    }
    lastExpanded = expanded;
    if (resultNode == nullptr) {
        return std::nullopt;
    }
    return GetPaths(*resultNode);
}
