// The stage path finder against Boost.Graph's astar_search on the same grids and queries, with the same step costs
// (1 straight, the table's diagonal weight 1) and the same estimate (5 x the straight-line distance), each search
// stopping at its target; Boost.Graph also with the Chebyshev distance, the estimate that never overshoots at these
// costs and spares its A* the re-opening of closed vertices that an overshooting estimate causes. Grids: a 64 x 64
// floor with 25% of its cells blocked (fixed seed), and the grids of the shipped stage layouts with the walks their
// customers and employees make. Synthetic queries are pairs whose shortest route has 10, 50 or 95 cells, and pairs
// whose route exists but lies beyond the finder's 100 expansions. Ours runs with its cache emptied before every query,
// and separately answering from the cache. The counter "found" is the share of queries that got a route.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/data/TableContainer.h"
#include "foundation/util/CoordinateUtil.h"
#include "game/root/Registration.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/map/StageLayout.h"
#include "stage/map/StageMap.h"
#include "stage/pathfinding/PathFinder.h"
#include "stage/structures/CashDesk.h"
#include "stage/structures/CraftingStation.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/UpgradeStation.h"

#include <benchmark/benchmark.h>
// g++ 12 at -O2 reports Boost's own edge iterator (inside astar_search) as maybe uninitialised: a known false
// positive of that pairing in the library's code, not in ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Vector2Int;

constexpr int kSide = 64;
constexpr int kDiagonalWeight = 1;
constexpr std::size_t kQueriesPerSet = 64;

// A grid that the benchmark fills cell by cell.
class BenchGrid : public StageMapBase {
public:
    engine::Tilemap* GroundMap() const override { return nullptr; }
    void Generate(const StageMapData&) override {}
    void Set(Vector2Int cell, TileState state) { SetTileState(cell, state); }
};

struct Query {
    Vector2Int from;
    Vector2Int to;
};

// Boost.Graph's view of a grid: a vertex per defined cell, an edge into every neighbour a route may enter (walkable,
// or exactly Reachable: it ends routes), out of walkable cells and the start cells of the queries.
class BoostGrid {
public:
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, int>>;
    using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

    BoostGrid(const StageMapBase& map, const std::vector<Query>& queries) {
        for (const auto& [cell, state] : map.TileStateByCell()) {
            indexByCell.emplace(cell, static_cast<int>(cells.size()));
            cells.push_back(cell);
        }
        graph = Graph(cells.size());
        std::unordered_set<Vector2Int, CellHash> starts;
        for (const Query& query : queries) {
            starts.insert(query.from);
        }
        for (std::size_t v = 0; v < cells.size(); ++v) {
            const Vector2Int cell = cells[v];
            if (!map.HasTileState(cell, TileState::Walkable) && !starts.contains(cell)) {
                continue;
            }
            for (const Vector2Int near : StageMapBase::GetNearCells(cell)) {
                if (!map.HasTileState(near, TileState::Walkable) &&
                    !map.IsDefinedTileState(near, TileState::Reachable)) {
                    continue;
                }
                const int weight = std::abs(near.x - cell.x) + std::abs(near.y - cell.y) == 2 ? kDiagonalWeight : 1;
                boost::add_edge(v, static_cast<Vertex>(indexByCell.at(near)), weight, graph);
            }
        }
        predecessors.resize(cells.size());
        distances.resize(cells.size());
        costs.resize(cells.size());
        colors.resize(cells.size());
    }

    bool Has(Vector2Int cell) const { return indexByCell.contains(cell); }

    // The number of cells on the route, 0 when there is none. `exact`: the estimate is the Chebyshev distance
    // (the true cost on an open floor when diagonal steps cost 1, so never too high), as Boost.Graph's A* is meant
    // to be used; otherwise the finder's own estimate, 5 x the straight-line distance.
    std::size_t FindPath(Vector2Int from, Vector2Int to, bool exact = false) {
        if (!Has(from) || !Has(to)) {
            return 0;
        }
        const Vertex start = static_cast<Vertex>(indexByCell.at(from));
        const Vertex goal = static_cast<Vertex>(indexByCell.at(to));
        if (start == goal) {
            return 1;
        }
        try {
            boost::astar_search(
                graph, start, Heuristic{&cells, to, exact},
                boost::visitor(GoalVisitor{goal})
                    .predecessor_map(
                        boost::make_iterator_property_map(predecessors.begin(), boost::get(boost::vertex_index, graph)))
                    .distance_map(
                        boost::make_iterator_property_map(distances.begin(), boost::get(boost::vertex_index, graph)))
                    .rank_map(boost::make_iterator_property_map(costs.begin(), boost::get(boost::vertex_index, graph)))
                    .color_map(
                        boost::make_iterator_property_map(colors.begin(), boost::get(boost::vertex_index, graph)))
                    .distance_compare(std::less<float>())
                    .distance_combine(std::plus<float>())
                    .distance_inf(std::numeric_limits<float>::infinity())
                    .distance_zero(0.0f));
        } catch (const FoundGoal&) {
            std::size_t count = 1;
            for (Vertex at = goal; at != start; at = predecessors[at]) {
                if (++count > cells.size()) {
                    std::fprintf(stderr, "predecessor chain without end from %zu\n", static_cast<std::size_t>(goal));
                    return 0;
                }
            }
            return count;
        }
        return 0;
    }

private:
    struct FoundGoal {};
    struct GoalVisitor : boost::default_astar_visitor {
        Vertex goal;
        explicit GoalVisitor(Vertex target) : goal(target) {}
        void examine_vertex(Vertex u, const Graph&) const {
            if (u == goal) {
                throw FoundGoal{};
            }
        }
    };
    struct Heuristic : boost::astar_heuristic<Graph, float> {
        const std::vector<Vector2Int>* cells;
        Vector2Int target;
        bool exact;
        Heuristic(const std::vector<Vector2Int>* all, Vector2Int to, bool chebyshev)
            : cells(all), target(to), exact(chebyshev) {}
        float operator()(Vertex v) const {
            const Vector2Int cell = (*cells)[v];
            if (exact) {
                return static_cast<float>(std::max(std::abs(cell.x - target.x), std::abs(cell.y - target.y)));
            }
            return PathFinder::GetHeuristic(cell, target);
        }
    };

    Graph graph;
    std::vector<Vector2Int> cells;
    std::unordered_map<Vector2Int, int, CellHash> indexByCell;
    std::vector<Vertex> predecessors;
    std::vector<float> distances;
    std::vector<float> costs;
    std::vector<boost::default_color_type> colors;
};

// Shortest route lengths in cells from one start, by breadth-first search (every step costs 1 here).
std::unordered_map<Vector2Int, int, CellHash> RouteCells(const StageMapBase& map, Vector2Int from) {
    std::unordered_map<Vector2Int, int, CellHash> cells{{from, 1}};
    std::vector<Vector2Int> order{from};
    for (std::size_t next = 0; next < order.size(); ++next) {
        const Vector2Int cell = order[next];
        for (const Vector2Int near : StageMapBase::GetNearCells(cell)) {
            if (map.HasTileState(near, TileState::Walkable) && !cells.contains(near)) {
                cells.emplace(near, cells.at(cell) + 1);
                order.push_back(near);
            }
        }
    }
    return cells;
}

struct Scenario {
    std::string name;
    BenchGrid* grid = nullptr;
    std::vector<Query> queries;
    std::unique_ptr<BoostGrid> boost;
};

class World {
public:
    static World& Get() {
        static World world;
        return world;
    }
    std::vector<Scenario> scenarios;

private:
    World() {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        dataDir = std::filesystem::temp_directory_path() / "tindleby-pathfinder-bench";
        std::filesystem::create_directories(dataDir);
        engine::EngineOptions options;
        options.dataDir = dataDir.string();
        options.contentDir = TINDLEBY_CONTENT_DIR;
        if (!engine::Engine::Initialize(options)) {
            throw std::runtime_error("the engine does not start on " + dataDir.string());
        }
        Core::RegisterAll();
        if (!Table::TableContainer::This().Initialize()) {
            throw std::runtime_error("the tables do not load");
        }
        MakeSynthetic();
        MakeLayouts();
    }

    BenchGrid* NewGrid(const std::string& name) { return engine::GameObject::Create(name)->AddComponent<BenchGrid>(); }

    // A 64 x 64 floor with a quarter of its cells blocked: seven walls across it, open at alternate ends, make
    // the long routes wind (95 cells happen only so on a floor this size), and random cells make up the rest.
    void MakeSynthetic() {
        BenchGrid* grid = NewGrid("Synthetic");
        std::mt19937 random(64642026);
        std::vector<Vector2Int> open;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const bool wall = y % 8 == 7 && y < kSide - 1 && ((y / 8) % 2 == 0 ? x < kSide - 8 : x >= 8);
                grid->Set({x, y}, wall ? TileState::None : TileState::Default);
                if (!wall) {
                    open.push_back({x, y});
                }
            }
        }
        std::shuffle(open.begin(), open.end(), random);
        const std::size_t blocked = kSide * kSide / 4 - (kSide * kSide - open.size());
        for (std::size_t i = 0; i < blocked; ++i) {
            grid->Set(open[i], TileState::None);
        }

        PathFinder ours(grid, kDiagonalWeight);
        std::vector<Query> byLength[3];
        const int lengths[3] = {10, 50, 95};
        std::vector<Query> capFailures;
        for (int attempt = 0; attempt < 2000; ++attempt) {
            const Vector2Int from{static_cast<int>(random() % kSide), static_cast<int>(random() % kSide)};
            if (!grid->HasTileState(from, TileState::Walkable)) {
                continue;
            }
            for (const auto& [to, cells] : RouteCells(*grid, from)) {
                for (int i = 0; i < 3; ++i) {
                    if (cells == lengths[i] && byLength[i].size() < kQueriesPerSet && random() % 4 == 0) {
                        byLength[i].push_back({from, to});
                    }
                }
                if (cells >= 40 && capFailures.size() < kQueriesPerSet && random() % 16 == 0) {
                    ours.CacheClear();
                    if (!ours.HasPath(from, to) && ours.LastExpandedCount() == PathFinder::maxSafeCount) {
                        capFailures.push_back({from, to});
                    }
                }
            }
            if (byLength[0].size() == kQueriesPerSet && byLength[1].size() == kQueriesPerSet &&
                byLength[2].size() == kQueriesPerSet && capFailures.size() == kQueriesPerSet) {
                break;
            }
        }
        for (int i = 0; i < 3; ++i) {
            Add("64x64/route" + std::to_string(lengths[i]), grid, byLength[i]);
        }
        Add("64x64/capFailure", grid, capFailures);
    }

    void MakeLayouts() {
        std::vector<Query> all;
        for (const Dataset::StageInfoGameData& row : Dataset::StageInfoGameData::All()) {
            const std::optional<StageMapData> layout = StageLayout::Load(row.key, &row);
            if (!layout) {
                throw std::runtime_error("the layout of " + row.key + " does not load");
            }
            StageMap* map = engine::GameObject::Create(row.key)->AddComponent<StageMap>();
            map->Generate(*layout);
            // The running grid of the last map built: the cells of every map are read before the next one.
            std::vector<Query> queries;
            const Vector2Int enter = Utils::CoordinateUtil::ToCell(map->EnterPoint()->Position());
            const Vector2Int exit = Utils::CoordinateUtil::ToCell(map->ExitPoint()->Position());
            for (const CashDesk* desk : map->CashDesks()) {
                for (const Vector2Int queueCell : desk->PathList()) {
                    queries.push_back({enter, queueCell});
                }
                for (const CustomerTable* table : map->CustomerTables()) {
                    for (const CustomerChair* chair : table->ChairList()) {
                        queries.push_back({desk->PathList().front(), chair->Cell()});
                        queries.push_back({chair->Cell(), exit});
                    }
                }
                for (const EmployeeBase* employee : map->Employees()) {
                    queries.push_back({employee->SpawnCell(), desk->GetOrderProductCell()});
                }
            }
            for (const EmployeeBase* employee : map->Employees()) {
                for (const UpgradeStation* station : map->UpgradeStations()) {
                    for (const CraftingStation* crafting : station->CraftingStationList()) {
                        queries.push_back({employee->SpawnCell(), crafting->EnterCell()});
                    }
                }
            }
            // A copy of the map's grid, so every stage keeps its own while the next one is built.
            BenchGrid* grid = NewGrid(row.key + " grid");
            for (const auto& [cell, state] : map->TileStateByCell()) {
                grid->Set(cell, state);
            }
            Add("layout/" + row.key, grid, queries);
        }
    }

    void Add(const std::string& name, BenchGrid* grid, std::vector<Query> queries) {
        Scenario scenario;
        scenario.name = name;
        scenario.grid = grid;
        scenario.queries = std::move(queries);
        scenario.boost = std::make_unique<BoostGrid>(*grid, scenario.queries);
        scenarios.push_back(std::move(scenario));
    }

    std::filesystem::path dataDir;
};

void Ours(benchmark::State& state, std::size_t index, bool withCache) {
    Scenario& scenario = World::Get().scenarios[index];
    if (scenario.queries.empty()) {
        state.SkipWithError("no queries of this kind on the grid");
        return;
    }
    PathFinder finder(scenario.grid, kDiagonalWeight);
    for (const Query& query : scenario.queries) {
        finder.FindPath(query.from, query.to); // fills the cache for the cached run; warms the grid copy
    }
    std::size_t i = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        const Query& query = scenario.queries[i];
        i = (i + 1) % scenario.queries.size();
        if (!withCache) {
            finder.CacheClear();
        }
        const std::optional<PathFinder::Path> path = finder.FindPath(query.from, query.to);
        found += path.has_value() ? 1 : 0;
        benchmark::DoNotOptimize(path);
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void Boost(benchmark::State& state, std::size_t index, bool exact) {
    Scenario& scenario = World::Get().scenarios[index];
    if (scenario.queries.empty()) {
        state.SkipWithError("no queries of this kind on the grid");
        return;
    }
    std::size_t i = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        const Query& query = scenario.queries[i];
        i = (i + 1) % scenario.queries.size();
        const std::size_t cells = scenario.boost->FindPath(query.from, query.to, exact);
        found += cells > 0 ? 1 : 0;
        benchmark::DoNotOptimize(cells);
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

} // namespace

#pragma GCC diagnostic pop

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const auto& scenarios = World::Get().scenarios;
    for (std::size_t i = 0; i < scenarios.size(); ++i) {
        const std::string& name = scenarios[i].name;
        benchmark::RegisterBenchmark(("PathFinder/" + name).c_str(), Ours, i, false);
        benchmark::RegisterBenchmark(("PathFinderCached/" + name).c_str(), Ours, i, true);
        benchmark::RegisterBenchmark(("BoostAstar/" + name).c_str(), Boost, i, false);
        benchmark::RegisterBenchmark(("BoostAstarChebyshev/" + name).c_str(), Boost, i, true);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::Engine::Shutdown();
    return 0;
}
