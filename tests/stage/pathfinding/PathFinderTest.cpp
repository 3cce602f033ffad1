/*
 * Checks the route search on small grids painted from text, so that a map can be read straight
 * from the test. Most tests paint the grid, make a finder bound to it and compare the returned
 * cells, the cache or the number of expanded cells. A finder made here is separate from the grid,
 * so repainting does not empty its cache, and the cache tests rely on that. The last test compares
 * the finder with a plain reference search on random grids, which pins down tie-breaking and the
 * expansion cap as well as whether a route exists.
 */
#include "stage/pathfinding/PathFinder.h"

#include "engine/core/GameObject.h"
#include "stage/map/StageMapBase.h"
#include "stage/map/StageMapData.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::Vector2Int;
using Path = PathFinder::Path;

// A grid drawn in text, top row first (the largest y): '.' open floor (7), '#' blocked (0), 'c' a chair (2, ends a
// route, never crossed), 'w' a waiting spot (3), ' ' off the map. Row 0 of the picture is y = rows - 1.
class PaintedGrid : public StageMapBase {
public:
    // The search is tested on cell states alone, so there is no tilemap, and Generate does nothing
    // because Paint supplies the states.
    engine::Tilemap* GroundMap() const override { return nullptr; }
    void Generate(const StageMapData&) override {}

    // Starts by dropping all earlier states, so cells of a larger previous picture do not linger.
    // The picture is flipped vertically: in a picture of three rows, the first text row becomes y
    // = 2 and the last y = 0. Rows may differ in length, and a missing character counts as off the
    // map.
    void Paint(const std::vector<std::string>& rows) {
        ClearTileStates();
        const int height = static_cast<int>(rows.size());
        for (int row = 0; row < height; ++row) {
            const std::string& text = rows[static_cast<std::size_t>(row)];
            for (int x = 0; x < static_cast<int>(text.size()); ++x) {
                const int y = height - 1 - row;
                switch (text[static_cast<std::size_t>(x)]) {
                    case '.':
                        SetTileState({x, y}, TileState::Default);
                        break;
                    case '#':
                        SetTileState({x, y}, TileState::None);
                        break;
                    case 'c':
                        SetTileState({x, y}, TileState::Reachable);
                        break;
                    case 'w':
                        SetTileState({x, y}, TileState::Walkable | TileState::Reachable);
                        break;
                    // A space, or any other character, writes nothing, so the cell has no entry at
                    // all instead of a blocked one.
                    default:
                        break;
                }
            }
        }
    }
    // Opens up the state setter for changes to one cell. No finder is told, so routes already
    // cached stay as they were.
    void Set(Vector2Int cell, TileState state) { SetTileState(cell, state); }
};

class PathFinderTest : public testing_support::EngineFixture {
protected:
    // The base set-up runs first, before any game object is created.
    void SetUp() override {
        EngineFixture::SetUp();
        grid = engine::GameObject::Create("Grid")->AddComponent<PaintedGrid>();
    }

    // Each call returns a new finder with an empty cache of its own.
    PathFinder Finder(int diagonalWeight = 1) { return PathFinder(grid, diagonalWeight); }

    PaintedGrid* grid = nullptr;
};

// An expected value of nullopt means no route. A found route lists both the start and the end
// cell.
struct RouteCase {
    const char* name;
    std::vector<std::string> picture;
    Vector2Int from;
    Vector2Int to;
    std::optional<Path> expected;
};

TEST_F(PathFinderTest, RoutesOnSmallGrids) {
    // The rows separate what a cell allows at the start, in the middle and at the end of a route.
    // A chair may start or end one but not lie in between, a blocked cell may only start one, and
    // a waiting spot may do all three. A start at (-3, 0) fails because its neighbours have x from
    // -4 to -2, where nothing is defined.
    const std::vector<RouteCase> cases{
        {"a chair next to the start is the second and last cell",
         {"...", ".c.", "..."},
         {0, 1},
         {1, 1},
         Path{{0, 1}, {1, 1}}},
        {"a chair behind a chair in a corridor cannot be reached: chairs are never crossed",
         {"#####", ".cc..", "#####"},
         {0, 1},
         {2, 1},
         std::nullopt},
        {"from = to on an open cell is that one cell", {"..."}, {1, 0}, {1, 0}, Path{{1, 0}}},
        {"from = to on a blocked cell is no route", {".#."}, {1, 0}, {1, 0}, std::nullopt},
        {"a blocked target is no route", {"..#"}, {0, 0}, {2, 0}, std::nullopt},
        {"an off-map target is no route", {"..."}, {0, 0}, {5, 0}, std::nullopt},
        {"a diagonal step between two blocked cells is allowed: there is no corner test",
         {"#.", ".#"},
         {0, 0},
         {1, 1},
         Path{{0, 0}, {1, 1}}},
        {"a waiting spot is walked through and can end a route", {".w."}, {0, 0}, {2, 0}, Path{{0, 0}, {1, 0}, {2, 0}}},
        {"a seated customer leaves from its chair", {"c.."}, {0, 0}, {2, 0}, Path{{0, 0}, {1, 0}, {2, 0}}},
        {"a start on a blocked cell still expands", {"#.."}, {0, 0}, {2, 0}, Path{{0, 0}, {1, 0}, {2, 0}}},
        {"a wall in the middle is walked around", {"...", ".#.", "..."}, {0, 1}, {2, 1}, Path{{0, 1}, {1, 0}, {2, 1}}},
        {"a start off the map beside it has no neighbours", {"..."}, {-3, 0}, {2, 0}, std::nullopt},
        {"a target cut off by walls is no route", {".#.", "##.", "..."}, {0, 2}, {2, 0}, std::nullopt},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid->Paint(c.picture);
        // Several rows ask for the same pair, such as (0, 0) to (2, 0), on different pictures. A
        // finder shared between rows would answer the later ones from its cache.
        PathFinder finder = Finder();
        EXPECT_EQ(finder.FindPath(c.from, c.to), c.expected);
        EXPECT_EQ(finder.HasPath(c.from, c.to), c.expected.has_value());
    }
}

// With a wall straight ahead the two diagonal detours tie on their key. The one added last (SE, after NE in the
// neighbour order) is expanded first; a search that took the older one first would go over the top.
TEST_F(PathFinderTest, AmongEqualKeysTheNewestNodeIsExpandedFirst) {
    // From (0, 1), both (1, 2) and (1, 0) cost 1 step and have a squared distance of 2 to the
    // target, so both get the key 3. The cell (1, 0) is added later, goes in front, and its own
    // neighbour is already the target.
    grid->Paint({"...", ".#.", "..."});
    PathFinder finder = Finder();
    EXPECT_EQ(finder.FindPath({0, 1}, {2, 1}), (Path{{0, 1}, {1, 0}, {2, 1}}));
    // Mirrored, the detour below is again the newer one, so the route still goes under the wall.
    EXPECT_EQ(finder.FindPath({2, 1}, {0, 1}), (Path{{2, 1}, {1, 0}, {0, 1}}));
}

TEST_F(PathFinderTest, StepWeightsAndHeuristic) {
    PathFinder finder = Finder(3);
    EXPECT_EQ(finder.GetWeight({0, 0}, {1, 0}), 1);
    EXPECT_EQ(finder.GetWeight({0, 0}, {0, -1}), 1);
    EXPECT_EQ(finder.GetWeight({0, 0}, {1, 1}), 3);
    EXPECT_EQ(finder.GetWeight({0, 0}, {-1, 1}), 3);
    // The heuristic is the squared distance, 9 + 16 = 25, not its root 5. It can far exceed the
    // steps really left, so the search heads strongly for the target and does not promise the
    // shortest route.
    EXPECT_FLOAT_EQ(PathFinder::GetHeuristic({0, 0}, {3, 4}), 25.0f);
    EXPECT_FLOAT_EQ(PathFinder::GetHeuristic({2, 2}, {2, 2}), 0.0f);

    // A node's Goal is the step weight plus its parent's Goal: 3 + 0 = 3 for the second node, then
    // 1 + 3 = 4 for the third. Final adds the heuristic, 3 + 2.5 = 5.5.
    const PathFinder::Node start(nullptr, {0, 0}, 0, 10);
    PathFinder::Node next(&start, {1, 1}, 3, 2.5f);
    EXPECT_EQ(next.Goal, 3);
    EXPECT_FLOAT_EQ(next.Final(), 5.5f);
    const PathFinder::Node other(&next, {2, 1}, 1, 0);
    EXPECT_EQ(other.Goal, 4);
    // The path is read back through the parent pointers and returned from start to end, so the
    // parents must still be alive when it is called.
    EXPECT_EQ(PathFinder::GetPaths(other), (Path{{0, 0}, {1, 1}, {2, 1}}));
    // Hanging the node directly under the start with weight 1 recomputes its Goal as 0 + 1,
    // replacing the earlier 3.
    next.ChangeParent(&start, 1);
    EXPECT_EQ(next.Goal, 1);
}

TEST_F(PathFinderTest, ARouteNeedingMoreThanTheCapFailsAndStaysFailedUntilTheCacheIsCleared) {
    // A corridor: the search expands one cell per step, so 100 expansions reach 100 cells along it.
    grid->Paint({std::string(130, '.')});
    PathFinder finder = Finder();
    // Cells 0 to 99 are expanded in turn, and the hundredth expansion finds the target as a
    // neighbour. This is therefore the farthest target the cap allows along the corridor.
    ASSERT_TRUE(finder.FindPath({0, 0}, {100, 0}).has_value()) << "99 expansions reach the cell next to 100";
    EXPECT_LE(finder.LastExpandedCount(), PathFinder::maxSafeCount);

    // The corridor is 130 cells long, so the target exists and is connected. Only the cap can make
    // this search fail.
    EXPECT_FALSE(finder.FindPath({0, 0}, {120, 0}).has_value());
    EXPECT_EQ(finder.LastExpandedCount(), PathFinder::maxSafeCount);
    EXPECT_TRUE(finder.HasCache({0, 0}, {120, 0})) << "a failure is cached too";

    // Even a grid change that would now make it short is not seen: the pair stays failed until a clear.
    grid->Paint({"...."});
    // Keeps the target a valid cell. If it were off the map, the query could be refused for that
    // reason, and the zero expansions below would not point to the cache.
    grid->Set({120, 0}, TileState::Default);
    EXPECT_FALSE(finder.FindPath({0, 0}, {120, 0}).has_value());
    EXPECT_EQ(finder.LastExpandedCount(), 0) << "answered from the cache";
    finder.CacheClear();
    EXPECT_FALSE(finder.HasCache({0, 0}, {120, 0}));
    // This time the search really runs, over the four cells left at the start of the row, and ends
    // because nothing remains to expand.
    EXPECT_FALSE(finder.FindPath({0, 0}, {120, 0}).has_value()) << "now it has no way there at all";
}

TEST_F(PathFinderTest, RoutesAreCachedPerPairUntilCacheClearOrSetMap) {
    grid->Paint({".....", ".....", "....."});
    PathFinder finder = Finder();
    const std::optional<Path> first = finder.FindPath({0, 1}, {4, 1});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, (Path{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_TRUE(finder.HasCache({0, 1}, {4, 1}));
    // A route is stored under its start and end in that order, so asking for the way back is a new
    // search.
    EXPECT_FALSE(finder.HasCache({4, 1}, {0, 1})) << "pairs are ordered";

    // Equal but distinct lists: changing one answer does not change the next.
    std::optional<Path> copy = finder.FindPath({0, 1}, {4, 1});
    ASSERT_TRUE(copy.has_value());
    // Emptying the caller's list must not reach the cached one, which the next query compares with
    // the first answer.
    copy->clear();
    EXPECT_EQ(finder.FindPath({0, 1}, {4, 1}), first);

    // A wall across the old route: the cache still answers the old route, by design, until it is emptied.
    grid->Set({2, 1}, TileState::None);
    EXPECT_EQ(finder.FindPath({0, 1}, {4, 1}), first);
    finder.CacheClear();
    const std::optional<Path> around = finder.FindPath({0, 1}, {4, 1});
    ASSERT_TRUE(around.has_value());
    // Diagonal steps cost the same as straight ones here, so passing above or below the wall still
    // takes five cells. The test leaves open which side is chosen and only requires that the
    // middle cell is not the wall.
    EXPECT_EQ(around->size(), 5u);
    EXPECT_NE((*around)[2], (Vector2Int{2, 1}));

    // Even binding the same map again empties the cache.
    finder.SetMap(grid);
    EXPECT_EQ(finder.CacheCount(), 0u) << "binding the map empties the cache";
}

TEST_F(PathFinderTest, UnreachableTargetsAndSameCellAnswersAreNotCached) {
    // One floor cell, one blocked cell and one chair. The blocked target fails before any route is
    // searched, and the chair asked for from itself gives a single cell. Neither answer leaves a
    // cache entry, unlike a search that fails at the cap.
    grid->Paint({".#c"});
    PathFinder finder = Finder();
    EXPECT_FALSE(finder.FindPath({0, 0}, {1, 0}).has_value());
    EXPECT_FALSE(finder.HasCache({0, 0}, {1, 0}));
    EXPECT_TRUE(finder.FindPath({2, 0}, {2, 0}).has_value());
    EXPECT_FALSE(finder.HasCache({2, 0}, {2, 0}));
}

TEST_F(PathFinderTest, ADestroyedMapAnswersNoRoute) {
    grid->Paint({"..."});
    PathFinder finder = Finder();
    // The finder still refers to the grid after it is destroyed and must notice that, not read its
    // cells.
    engine::GameObject::DestroyImmediate(grid->GetGameObject());
    EXPECT_FALSE(finder.FindPath({0, 0}, {2, 0}).has_value());
}

// The search as it was designed, written plainly: a closed list searched linearly and an open list kept sorted by
// Final, a new entry placed in front of its equals. The path finder's faster bookkeeping must answer exactly the
// same on every grid.
std::optional<Path> ReferenceFindPath(const StageMapBase& map, Vector2Int from, Vector2Int to, int diagonal) {
    // The target is tested before the shortcut for equal cells, so a blocked cell asked for from
    // itself gives no route.
    if (!map.HasTileState(to, TileState::Reachable)) {
        return std::nullopt;
    }
    if (from == to) {
        return Path{from};
    }
    struct Node {
        float heuristic;
        int goal;
        Vector2Int cell;
        Node* parent;
    };
    // Owns every node until the function returns. Nodes point to their parents by raw pointer, and
    // separate allocations keep those addresses valid while the vector grows.
    std::vector<std::unique_ptr<Node>> all;
    // Only meant for neighbouring cells, where a difference of 2 in total means a diagonal step.
    const auto weight = [&](Vector2Int a, Vector2Int b) {
        return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 2 ? diagonal : 1;
    };
    const auto make = [&](Node* parent, Vector2Int cell, int w) {
        all.push_back(std::make_unique<Node>(
            Node{PathFinder::GetHeuristic(cell, to), w + (parent ? parent->goal : 0), cell, parent}));
        return all.back().get();
    };
    std::vector<Vector2Int> closed;
    std::list<std::pair<float, Node*>> open;
    const auto insert = [&](Node* node) {
        const float key = node->heuristic + static_cast<float>(node->goal);
        auto at = open.begin();
        // Stops at the first key that is not smaller, so a new entry lands in front of its equals.
        // With keys 3, 5, 5 in the list, another 5 goes to the second place.
        while (at != open.end() && at->first < key) {
            ++at;
        }
        open.insert(at, {key, node});
    };
    insert(make(nullptr, from, 0));
    Node* result = nullptr;
    int expanded = 0;
    while (!open.empty() && result == nullptr) {
        // Tested before a node is taken out, so exactly maxSafeCount expansions can happen and the
        // last of them may still find the target.
        if (expanded == PathFinder::maxSafeCount) {
            break;
        }
        Node* node = open.front().second;
        open.pop_front();
        // A cell is closed when it is expanded, not when it is added. An entry taken from the open
        // list is not tested against the closed cells, so a cell that was added twice can be
        // expanded twice and counts twice towards the cap.
        closed.push_back(node->cell);
        ++expanded;
        const auto isClosed = [&](Vector2Int c) { return std::find(closed.begin(), closed.end(), c) != closed.end(); };
        // Cells that are exactly Reachable, such as chairs, are looked at only as a possible
        // target. They are not added to the open list, which is why no route crosses them.
        for (Vector2Int near : map.GetNearDefinedCellList(node->cell, TileState::Reachable)) {
            if (near == to && !isClosed(near)) {
                result = make(node, near, weight(node->cell, near));
                break;
            }
        }
        if (result != nullptr) {
            break;
        }
        for (Vector2Int near : map.GetNearStateCellList(node->cell, TileState::Walkable)) {
            if (isClosed(near)) {
                continue;
            }
            const int w = weight(node->cell, near);
            // The search ends as soon as the target is seen as a neighbour, without waiting to
            // compare it with other ways there.
            if (near == to) {
                result = make(node, near, w);
                break;
            }
            const int goal = w + node->goal;
            bool reparented = false;
            // Looks for an open entry of the same cell that costs more. If the only one there
            // costs the same or less, nothing matches and a second entry for the cell is added
            // below.
            for (auto& [key, other] : open) {
                if (other->cell == near && other->goal > goal) {
                    // The entry takes the cheaper parent and cost but keeps its old key and its
                    // place in the list. An entry added at cost 4 and lowered to 3 is still
                    // ordered by the key made from 4, and the path finder has to reproduce that
                    // order.
                    other->parent = node;
                    other->goal = goal;
                    reparented = true;
                    break;
                }
            }
            if (!reparented) {
                insert(make(node, near, w));
            }
        }
    }
    if (result == nullptr) {
        return std::nullopt;
    }
    Path path;
    // The start is the one node without a parent, so the walk ends there and the collected cells
    // need reversing.
    for (Node* at = result; at != nullptr; at = at->parent) {
        path.push_back(at->cell);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

TEST_F(PathFinderTest, AnswersExactlyAsThePlainSortedListSearchOnRandomGrids) {
    // The seed is fixed and the numbers are reduced with a plain remainder, so the grids and
    // queries are the same on every run and with every standard library. A library distribution
    // could give different values from one implementation to another.
    std::mt19937 random(20261226);
    // Repeating an entry makes it likelier: half of the painted cells are floor, and blocked
    // cells, chairs and waiting spots get a sixth each.
    const TileState states[] = {TileState::Default, TileState::Default,   TileState::Default,
                                TileState::None,    TileState::Reachable, TileState::Walkable | TileState::Reachable};
    int routes = 0;
    int capped = 0;
    for (int round = 0; round < 300; ++round) {
        // Some grids are large enough for searches that hit the expansion cap.
        const int side = round % 10 == 0 ? 40 : 18;
        const int width = 4 + static_cast<int>(random() % static_cast<unsigned>(side - 4));
        const int height = 4 + static_cast<int>(random() % static_cast<unsigned>(side - 4));
        std::vector<std::string> blank(static_cast<std::size_t>(height),
                                       std::string(static_cast<std::size_t>(width), ' '));
        // A picture of spaces defines no cell, so this only clears what the previous round left.
        grid->Paint(blank);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (random() % 10 != 0) { // a few cells stay off the map
                    grid->Set({x, y}, states[random() % std::size(states)]);
                }
            }
        }
        const int diagonal = 1 + static_cast<int>(random() % 3);
        // A new finder for each round keeps routes of the previous grid out of the cache. The 20
        // queries of a round share it, so a repeated pair may also test a cached answer.
        PathFinder finder = Finder(diagonal);
        for (int query = 0; query < 20; ++query) {
            // The start ranges from -1 to one past the last cell on both axes, so some searches
            // begin just off the grid. The target stays within the painted size but may still be
            // blocked or undefined.
            const Vector2Int from{static_cast<int>(random() % static_cast<unsigned>(width + 2)) - 1,
                                  static_cast<int>(random() % static_cast<unsigned>(height + 2)) - 1};
            const Vector2Int to{static_cast<int>(random() % static_cast<unsigned>(width)),
                                static_cast<int>(random() % static_cast<unsigned>(height))};
            const std::optional<Path> expected = ReferenceFindPath(*grid, from, to, diagonal);
            // Asserting stops at the first difference, and the message gives the round, the cells
            // and the weight needed to repeat it.
            ASSERT_EQ(finder.FindPath(from, to), expected)
                << "round " << round << ", from (" << from.x << ", " << from.y << ") to (" << to.x << ", " << to.y
                << "), diagonal weight " << diagonal;
            routes += expected.has_value() ? 1 : 0;
            capped += finder.LastExpandedCount() == PathFinder::maxSafeCount ? 1 : 0;
        }
    }
    // Two searches that both answered no route everywhere would agree as well. Out of 300 rounds
    // of 20 queries, more than 1000 must find a route, and at least one search must use up the
    // cap.
    EXPECT_GT(routes, 1000) << "the grids should mostly have routes, or the comparison proves little";
    EXPECT_GT(capped, 0) << "some searches should reach the cap";
}

} // namespace
