#include "engine/core/Engine.h"

#include "engine/assets/EngineAssets.h"
#include "engine/assets/Resources.h"
#include "engine/text/Localization.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <vector>

namespace engine {

void RunPendingDestroys(); // GameObject.cpp

namespace {

struct HookEntry {
    uint64_t handle;
    FrameHook hook;
    std::function<void()> call;
};

struct EngineState {
    bool initialized = false;
    EngineOptions options;
    Backend* backend = nullptr;
    double fixedAccumulator = 0;
    std::vector<HookEntry> hooks;
    uint64_t lastHook = 0;
    bool paused = false;
    bool quitting = false;
    int targetFrameRate = -1;
    bool isEditor = true;
};

EngineState& E() {
    static EngineState state;
    return state;
}

void RunHooks(FrameHook hook) {
    auto snapshot = E().hooks;
    for (auto& entry : snapshot) {
        if (entry.hook == hook) {
            entry.call();
        }
    }
}

// More fixed steps than this in one frame means the frame was a stall; dropping the rest keeps the game
// from spiralling.
constexpr int kMaxFixedStepsPerFrame = 1000;

} // namespace

void Engine::Initialize(const EngineOptions& options) {
    if (E().initialized) {
        Shutdown();
    }
    E().options = options;
    E().initialized = true;
    Time::Reset();
    RegisterEngineAssetKinds();
    if (!options.contentDir.empty()) {
        Resources::SetContentRoot(options.contentDir);
    } else {
        Resources::Initialize();
    }
    Localization::Initialize();
    Screen::Initialize();
    SortingLayers::Initialize();
    LayerMask::Initialize();
    // First hook of the input phase, so the UI event system installed later sees this frame's touches.
    Input::Initialize();
}

void Engine::Shutdown() {
    TaskScheduler::CancelAll();
    SceneManager::UnloadAll();
    RunPendingDestroys();
    Lifecycle::Compact();
    TaskScheduler::CancelAll();
    auto& e = E();
    e.hooks.clear();
    e.backend = nullptr;
    e.fixedAccumulator = 0;
    e.initialized = false;
    Application::Reset();
    Time::Reset();
}

bool Engine::HasHook(uint64_t handle) {
    return std::any_of(E().hooks.begin(), E().hooks.end(),
                       [&](const HookEntry& entry) { return entry.handle == handle; });
}

bool Engine::IsInitialized() { return E().initialized; }

const EngineOptions& Engine::Options() { return E().options; }

void Engine::SetBackend(Backend* backend) { E().backend = backend; }

uint64_t Engine::AddHook(FrameHook hook, std::function<void()> call) {
    auto& e = E();
    e.hooks.push_back({++e.lastHook, hook, std::move(call)});
    return e.lastHook;
}

void Engine::RemoveHook(uint64_t handle) {
    std::erase_if(E().hooks, [&](const HookEntry& entry) { return entry.handle == handle; });
}

void Engine::Step(double unscaledDeltaSeconds) {
    auto& e = E();
    Time::BeginFrame(unscaledDeltaSeconds);

    // 1. input
    if (e.backend != nullptr) {
        e.backend->PollInput();
    }
    RunHooks(FrameHook::Input);

    // 2. fixed steps on scaled time
    Lifecycle::RunPendingStarts();
    e.fixedAccumulator += Time::DeltaTime();
    int steps = 0;
    while (e.fixedAccumulator >= Time::kFixedDeltaTime - 1e-7) {
        e.fixedAccumulator -= Time::kFixedDeltaTime;
        if (++steps > kMaxFixedStepsPerFrame) {
            e.fixedAccumulator = 0;
            break;
        }
        Time::SetInFixedStep(true);
        Lifecycle::RunFixedUpdate();
        Time::SetInFixedStep(false);
    }

    // 3. Update
    Lifecycle::RunPendingStarts();
    Lifecycle::RunUpdate();

    // 4. tasks
    TaskScheduler::RunTaskPhase();

    // 5. animation
    RunHooks(FrameHook::Animation);

    // 6. LateUpdate
    Lifecycle::RunLateUpdate();

    // 7. render
    RunHooks(FrameHook::PreRender);
    if (e.backend != nullptr) {
        e.backend->Render();
    }
    RunHooks(FrameHook::Render);

    // 8. end of frame
    TaskScheduler::RunEndOfFramePhase();
    RunHooks(FrameHook::EndOfFrame);
    SceneManager::AdvanceLoads();
    RunPendingDestroys();
    Lifecycle::Compact();
}

void Application::Pause(bool paused) {
    if (E().paused == paused) {
        return;
    }
    E().paused = paused;
    Lifecycle::BroadcastPause(paused);
}

bool Application::IsPaused() { return E().paused; }

void Application::Quit() {
    if (E().quitting) {
        return;
    }
    Lifecycle::BroadcastQuit();
    E().quitting = true;
}

bool Application::IsQuitting() { return E().quitting; }

const std::string& Application::PersistentDataPath() { return E().options.dataDir; }

void Application::SetTargetFrameRate(int fps) { E().targetFrameRate = fps; }

int Application::TargetFrameRate() { return E().targetFrameRate; }

bool Application::IsEditor() { return E().isEditor; }

void Application::SetIsEditor(bool value) { E().isEditor = value; }

void Application::Reset() {
    E().paused = false;
    E().quitting = false;
    E().targetFrameRate = -1;
    E().isEditor = true;
}

} // namespace engine
