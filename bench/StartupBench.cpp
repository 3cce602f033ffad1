// Start-up of the whole game, headless: from the engine's start to the first frame of the main scene with every
// table loaded, for a returning player (launch count, logout stamp and player services in the store). The
// player has sound off, so the start-up scene does not hold its bar for the jingle's fixed 3.5 s: what is left is
// the work. Beside it, loading the tables alone, from the same content, to show their share of it.

#include "RatioReporter.h"
#include "ScratchDir.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "foundation/data/TableContainer.h"
#include "foundation/save/Const.h"
#include "game/root/CommandLine.h"
#include "game/root/Context.h"
#include "game/root/GameHost.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int Repetitions = 10;

using bench_support::ScratchDir;

bool MainSceneIsUp() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    Core::Context* context = Core::Context::Instance();
    return scene != nullptr && scene->Name() == Const::SceneName::Main && context != nullptr && context->HasTables();
}

void BM_StartToFirstMainSceneFrame(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    ScratchDir dir;
    const std::string dataDir = (dir.path / "data").string();
    if (!engine::PlayerPrefs::Open(dataDir)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    engine::PlayerPrefs::SetInt(Const::Save::IsOnSoundEffect, 0);
    engine::PlayerPrefs::SetInt(Const::Save::IsOnBGM, 0);
    engine::PlayerPrefs::Close();
    std::string error;
    const std::optional<Core::CommandLine> line = Core::CommandLine::Parse(
        {"--headless", "--mute", "--seconds", "60", "--data-dir", dataDir, "--content", TINDLEBY_CONTENT_DIR}, error);
    if (!line) {
        state.SkipWithError(error.c_str());
        return;
    }
    long frames = 0;
    for (auto _ : state) {
        Core::GameHost host(*line);
        int mainFrames = 0;
        // Asked before every frame: the run ends once the main scene has had its first frame.
        host.stopRequested = [&mainFrames] { return MainSceneIsUp() && ++mainFrames > 1; };
        if (!host.Start()) {
            state.SkipWithError("the game did not start");
            break;
        }
        host.Run();
        if (!MainSceneIsUp()) {
            state.SkipWithError("the main scene did not come up");
            break;
        }
        frames = static_cast<long>(engine::Time::FrameCount());
        state.PauseTiming();
        host.Stop();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_StartToFirstMainSceneFrame)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

void BM_LoadEveryTable(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    ScratchDir dir;
    engine::EngineOptions options;
    options.dataDir = (dir.path / "data").string();
    options.contentDir = TINDLEBY_CONTENT_DIR;
    if (!engine::Engine::Initialize(options)) {
        state.SkipWithError("the engine did not start");
        return;
    }
    for (auto _ : state) {
        // From the files each time: a reload empties the tables and the resource cache.
        state.PauseTiming();
        Table::TableContainer::This().Unload();
        engine::Resources::ClearCache();
        state.ResumeTiming();
        if (!Table::TableContainer::This().Initialize()) {
            state.SkipWithError("the tables did not load");
            break;
        }
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_LoadEveryTable)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithRatios(
        argc, argv,
        {{"share of the start-up spent loading the tables", "BM_LoadEveryTable", "BM_StartToFirstMainSceneFrame"}});
}
