// Showing and closing a cached screen: the common popup, closed once so it waits in the cache, then shown and
// closed again and again through the screen manager as the game does for every popup after its first. One
// iteration is one show plus one close. A frame runs every 256 iterations, outside the timing, so the show-end
// waits each show starts are resumed and dropped as they are in play.

#include "ScratchDir.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/root/Registration.h"
#include "ui/framework/UIManager.h"
#include "ui/popups/CommonPopup.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {


using bench_support::ScratchDir;

constexpr double kFrame = 1.0 / 60.0;

void BM_ShowAndCloseCachedScreen(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    ScratchDir dir;
    engine::EngineOptions options;
    options.dataDir = dir.path.string();
    options.contentDir = TINDLEBY_CONTENT_DIR;
    if (!engine::Engine::Initialize(options)) {
        state.SkipWithError("cannot start the engine");
        return;
    }
    Core::RegisterAll();
    auto original = engine::Resources::Load<engine::ObjectTemplate>("Prefabs/Scenes/UIManager");
    engine::GameObject* root = original ? engine::Instantiate(*original) : nullptr;
    UI::UIManager* manager = UI::UIManager::Instance();
    UI::CommonPopup* popup = manager != nullptr ? manager->Show<UI::CommonPopup>() : nullptr;
    if (root == nullptr || popup == nullptr) {
        state.SkipWithError("cannot build the screen manager or the popup");
        engine::Engine::Shutdown();
        return;
    }
    manager->Close(popup, true);
    engine::Engine::Step(kFrame);

    int sinceFrame = 0;
    for (auto _ : state) {
        UI::CommonPopup* shown = manager->Show<UI::CommonPopup>();
        manager->Close(shown, true);
        benchmark::DoNotOptimize(shown);
        if (++sinceFrame == 256) {
            state.PauseTiming();
            engine::Engine::Step(kFrame);
            sinceFrame = 0;
            state.ResumeTiming();
        }
    }
    if (manager->Screens().size() != 1 || manager->CanRayTouch() != true) {
        state.SkipWithError("the popup was not reused, or touches were left blocked");
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_ShowAndCloseCachedScreen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
