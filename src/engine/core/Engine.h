#pragma once

#include "engine/store/PlayerPrefs.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// What a backend does for the frame loop: feed input, draw, and say when the player closed the window. The host
// loop also asks it how long each frame is, and for screenshots; the game never knows which backend runs.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void PollInput() {}
    virtual void Render() {}
    virtual bool QuitRequested() const { return false; }
    // Waits until the next frame is due and returns the unscaled seconds it advances. Without a clock of its own
    // every frame is 1/60 s, at once.
    virtual double NextFrameDelta() { return 1.0 / 60.0; }
    // True when a person watches and plays: a run then lasts until the window closes unless told otherwise.
    virtual bool IsInteractive() const { return false; }
    // Writes a PNG of what the screen shows now; false (logged) when it cannot.
    virtual bool SaveScreenshot(const std::string& path) {
        (void)path;
        return false;
    }
    // The quit path is about to stamp times (the logout time): a clock ahead of the real time goes back to it.
    virtual void BeforeQuit() {}
};

// Points of the frame where engine services (input, UI events, animation, rendering) hook in.
enum class FrameHook { Input, Animation, PreRender, Render, EndOfFrame };

struct EngineOptions {
    std::string dataDir;    // the player's data folder
    std::string contentDir; // the resource folder
};

// The frame loop. One frame, in this fixed order:
//   1. input events (backend, then the Input hooks: touch queue, UI event system)
//   2. pending Starts, then fixed steps: FixedUpdate every 0.02 s of scaled time, through an accumulator
//   3. pending Starts, then Update
//   4. task resumption (delays, next frame, wait-until)
//   5. animation (Animation hooks: animators apply requests and advance, so LateUpdate sees this frame's state)
//   6. LateUpdate
//   7. render: PreRender hooks (UI canvas scaling and layout), then the backend, then Render hooks
//   8. end of frame: end-of-frame waits, EndOfFrame hooks, scene loads, deferred destroys
class Engine {
public:
    // The one start of a run, for main, the game host and the test fixtures alike: ends any earlier run, resets
    // every process-wide static (Runtime::Reset), opens the preference store in options.dataDir and hands the
    // folders to every static that registered a start. The store's answer says whether the data folder could be
    // used and, if not, why in one line for the player; the engine then stays shut down.
    [[nodiscard]] static PlayerPrefs::OpenResult Initialize(const EngineOptions& options);
    // Destroys every scene and object, cancels every task, then resets every process-wide static, which commits
    // and closes the preference store. Also safe without a run: it leaves the process at its defaults.
    static void Shutdown();
    static bool IsInitialized();

    static void Step(double unscaledDeltaSeconds);
    static void SetBackend(Backend* backend); // not owned; null for none

    static uint64_t AddHook(FrameHook hook, std::function<void()> call);
    static void RemoveHook(uint64_t handle);
    // Handles are never reused, so a stale one reads false after Shutdown.
    static bool HasHook(uint64_t handle);

    static const EngineOptions& Options();
};

class Application {
public:
    static void Pause(bool paused);
    static bool IsPaused();
    // Sends OnApplicationQuit, then marks the application as quitting; the host loop ends.
    static void Quit();
    static bool IsQuitting();
    static bool IsPlaying() { return !IsQuitting(); }
    static const std::string& PersistentDataPath();
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    // True on a desktop build; the platform distinguishes its editor from a device.
    static bool IsEditor();
    static void SetIsEditor(bool value);
};

} // namespace engine
