// The running stage's frame cost. One iteration is one frame of 1/60 s, after two game-minutes of warm-up so that
// customers fill the shop as they do in play.
//
// BM_Stage1Frame is the first stage at its normal load: customers arriving by the spawn loop, coffee and
// croissant bought. Its simulated seconds per wall second are 1/60 s over the frame's wall time.
//
// BM_LargeLayoutFrame/K is a synthetic large layout: the first stage's floor, desk, tables and employees copied
// K times side by side (the stations once, with K times their crafting stations), so K times the usual load of
// customers and employees. Each run reports the frame's cost per agent (customers in the shop plus employees
// shown); the growth from K = 1 to 16 should stay close to linear.

#include "ScratchDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/root/Registration.h"
#include "stage/InGameManager.h"
#include "stage/StagePlayReport.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using bench_support::ScratchDir;
namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120 * 60;
constexpr int kBlockWidth = 12;
constexpr int kIndexStride = 1000;

nlohmann::json Cell(int x, int y) {
    return {{"x", x}, {"y", y}};
}

void Shift(nlohmann::json& record, int dx) {
    record["cell"]["x"] = record["cell"]["x"].get<int>() + dx;
    for (nlohmann::json& model : record["modelDatas"]) {
        model["cell"]["x"] = model["cell"]["x"].get<int>() + dx;
    }
}

// The first stage's layout with `copies` blocks side by side. Every block gets the floor, the crafting stations
// (children of the one pair of stations in block 0), the desk and its queue, the tables with their chairs and
// spots, and the employees; the door, the exit and the decorations stay in block 0. Tables and employees take the
// keys the stage shows from the start, so every copy works without a bought upgrade.
std::string LargeLayout(const nlohmann::json& original, int copies) {
    nlohmann::json layout = original;
    nlohmann::json& ground = layout["groundTileData"];
    const nlohmann::json cells = ground["cellList"];
    const nlohmann::json sprites = ground["spriteNameList"];
    nlohmann::json& structures = layout["structureDatas"];
    nlohmann::json& employees = layout["employeeDatas"];
    const nlohmann::json baseStructures = structures;
    const nlohmann::json baseEmployees = employees;
    for (nlohmann::json& employee : employees) {
        employee["key"] = "employee_main";
        employee["customKey"] = "";
    }
    for (nlohmann::json& record : structures) {
        if (record["type"] == 1) {
            record["key"] = "table_01";
        }
    }
    for (int b = 1; b < copies; ++b) {
        const int dx = b * kBlockWidth;
        const int offset = b * kIndexStride;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            ground["cellList"].push_back(Cell(cells[i]["x"].get<int>() + dx, cells[i]["y"].get<int>()));
            ground["spriteNameList"].push_back(sprites[i]);
        }
        for (nlohmann::json record : baseStructures) {
            const int type = record["type"].get<int>();
            // Chairs, tables, spots, crafting stations, the desk and its queue.
            if (type != 0 && type != 1 && type != 2 && type != 4 && type != 6 && type != 7) {
                continue;
            }
            record["uniqueIndex"] = record["uniqueIndex"].get<int>() + offset;
            if (type == 1) {
                record["key"] = "table_01";
            }
            // Children name their parent by its index; crafting stations keep block 0's stations as parents.
            if (type != 4 && !record["customKey"].get<std::string>().empty()) {
                record["customKey"] = std::to_string(std::stoi(record["customKey"].get<std::string>()) + offset);
            }
            Shift(record, dx);
            structures.push_back(record);
        }
        for (nlohmann::json employee : baseEmployees) {
            employee["uniqueIndex"] = employee["uniqueIndex"].get<int>() + offset;
            employee["key"] = "employee_main";
            employee["customKey"] = "";
            Shift(employee, dx);
            employees.push_back(employee);
        }
    }
    return layout.dump();
}

struct StageRun {
    ScratchDir data;
    ScratchDir content;
    bool started = false;

    explicit StageRun(int copies) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        fs::copy(TINDLEBY_CONTENT_DIR, content.path, fs::copy_options::recursive);
        const fs::path file = content.path / "Tables/stage/STAGE001001.json";
        std::ifstream in(file);
        const nlohmann::json original = nlohmann::json::parse(in);
        in.close();
        std::ofstream(file) << LargeLayout(original, copies);
        engine::EngineOptions options;
        options.dataDir = data.path.string();
        options.contentDir = content.path.string();
        if (!engine::Engine::Initialize(options)) {
            return;
        }
        Core::RegisterAll();
        // Both products bought and at their target, so every crafting station the grades allow is shown.
        for (const char* product : {"coffee", "croissant"}) {
            SaveManager::SetInt(Const::Save::InGame::GetProductLevelKey("STAGE001001", product), 30);
        }
        engine::SceneManager::LoadScene("Main");
        started = InGameManager::Instance() != nullptr && InGameManager::Instance()->StageData() != nullptr;
    }
    ~StageRun() { engine::Engine::Shutdown(); }
};

void RunFrames(benchmark::State& state, int copies) {
    StageRun run(copies);
    if (!run.started) {
        state.SkipWithError("the stage did not start");
        return;
    }
    StagePlayReport report;
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine::Engine::Step(kFrame);
        report.OnFrame();
    }
    double agentSum = 0;
    int samples = 0;
    int frames = 0;
    for (auto _ : state) {
        engine::Engine::Step(kFrame);
        if (++frames % 64 == 0) {
            state.PauseTiming();
            report.OnFrame();
            agentSum += report.InShop() + StagePlayReport::ShownEmployees(*InGameManager::Instance());
            ++samples;
            state.ResumeTiming();
        }
    }
    const double agents = samples > 0 ? agentSum / samples : 0;
    state.counters["agents"] = agents;
    // Frames per second of wall time times 1/60 s: the simulated seconds per wall second.
    state.counters["sim_s_per_s"] =
        benchmark::Counter(kFrame * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Wall time per frame and agent (shown with its own unit prefix).
    state.counters["per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * agents,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Stage1Frame(benchmark::State& state) {
    RunFrames(state, 1);
}
BENCHMARK(BM_Stage1Frame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_LargeLayoutFrame(benchmark::State& state) {
    RunFrames(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LargeLayoutFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::printf("peak resident memory of the benchmark process: %s\n", line.c_str() + 6);
        }
    }
    return 0;
}
