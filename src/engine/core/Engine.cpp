/*
 * Starts and stops the engine and runs its frames. Initialize clears what is left of an earlier
 * run, opens the saved preferences and then starts the runtime; Step then drives one frame through
 * fixed phases, from input to the clean-up of destroyed objects. Hooks let other code join a
 * phase, and Application keeps the pause and quit flags beside them in one shared state.
 */
#include "engine/core/Engine.h"

#include "engine/assets/EngineAssets.h"
#include "engine/assets/Resources.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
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

const bool registered = Runtime::RegisterReset(
    "Engine",
    [] {
        // Hook handles are never reused, so one kept from an earlier run reads false rather than naming a new hook.
        const uint64_t lastHook = E().lastHook;
        // The fresh state also drops the hooks and the backend pointer, so both have to be set
        // again after a reset.
        E() = EngineState{};
        E().lastHook = lastHook;
    },
    Runtime::Phase::Engine);

void RunHooks(FrameHook hook) {
    // Works on a copy, since a hook may add or remove hooks while it runs. One added now first
    // runs in a later pass; one removed now can still be called in this pass.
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

PlayerPrefs::OpenResult Engine::Initialize(const EngineOptions& options) {
    // Whatever an earlier run or test left behind goes first, so every run starts from the same state.
    Shutdown();
    if (options.dataDir.empty()) {
        PlayerPrefs::OpenResult refused{PlayerPrefs::OpenStatus::Failed, "no data folder was given"};
        Log::Error("Engine: {}", refused.message);
        return refused;
    }
    RegisterEngineAssetKinds();
    if (!options.contentDir.empty()) {
        Resources::SetContentRoot(options.contentDir);
    }
    E().options = options;
    E().initialized = true;
    PlayerPrefs::OpenResult opened = PlayerPrefs::Open(options.dataDir);
    if (!opened) {
        Log::Error("Engine: cannot use the data folder {}: {}", options.dataDir, opened.message);
        // Undoes the half-finished start, so IsInitialized() does not stay true after a failed
        // open.
        Shutdown();
        return opened;
    }
    Runtime::Start(options);
    return opened;
}

// Tasks are cancelled first so that none goes on while its objects are torn down, and again
// afterwards for those started during the teardown. The state reset comes last because the steps
// before it still use that state.
void Engine::Shutdown() {
    TaskScheduler::CancelAll();
    SceneManager::UnloadAll();
    RunPendingDestroys();
    Lifecycle::Compact();
    TaskScheduler::CancelAll();
    Runtime::Reset();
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
    // Counting up before use makes the first handle 1, so 0 never names a hook.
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
    // Time left over is carried to the next frame: if a fixed step were 0.02 s, a frame of 0.05 s
    // would run two steps and keep 0.01 s.
    e.fixedAccumulator += Time::DeltaTime();
    int steps = 0;
    // The small tolerance keeps rounding from pushing a step that is due into the next frame; the
    // remainder may then fall just below zero.
    while (e.fixedAccumulator >= Time::kFixedDeltaTime - 1e-7) {
        e.fixedAccumulator -= Time::kFixedDeltaTime;
        // Exactly 1000 steps may run; on the next one the whole backlog is thrown away.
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
    // Pending starts are run again just before this, because the fixed steps may have created
    // components.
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
    // Destroys wait until here, so the hooks and tasks of this frame have finished before objects
    // go; the lists are compacted after that.
    RunPendingDestroys();
    Lifecycle::Compact();
}

// Tells the components only when the value changes, with the flag already set. Step does not read
// the flag, so frames go on as long as the caller asks for them.
void Application::Pause(bool paused) {
    if (E().paused == paused) {
        return;
    }
    E().paused = paused;
    Lifecycle::BroadcastPause(paused);
}

bool Application::IsPaused() { return E().paused; }

// Stops nothing by itself: whoever calls Step has to check IsQuitting(). Later calls do nothing,
// so components are not told twice.
void Application::Quit() {
    if (E().quitting) {
        return;
    }
    Lifecycle::BroadcastQuit();
    E().quitting = true;
}

bool Application::IsQuitting() { return E().quitting; }

const std::string& Application::PersistentDataPath() { return E().options.dataDir; }

// Only stores the number; Step does no waiting, so pacing is up to the code that reads it.
void Application::SetTargetFrameRate(int fps) { E().targetFrameRate = fps; }

int Application::TargetFrameRate() { return E().targetFrameRate; }

bool Application::IsEditor() { return E().isEditor; }

void Application::SetIsEditor(bool value) { E().isEditor = value; }

} // namespace engine
