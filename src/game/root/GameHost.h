#pragma once

#include "game/root/CommandLine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Backend;
class ManualClock;
} // namespace engine

namespace Core {

// Owns one run of the game: engine start, scene registration, the frame loop and an orderly shutdown.
class GameHost {
public:
    // clock: the headless run's simulated wall clock; null starts one at the real time.
    explicit GameHost(CommandLine options, std::shared_ptr<engine::ManualClock> clock = nullptr);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Starts the engine and loads the first scene. False when the run cannot go on: the content folder is missing,
    // the player's data cannot be opened or another game holds it, or the start-up scene is missing or broken.
    // Failure() says which. The backend is the engine's choice for the options (a window when one can open and
    // --headless is not given); why a wanted window did not open is reported through onStatus.
    bool Start();
    // Runs frames until `seconds` of unscaled time have passed, the game quits, the window is closed or
    // stopRequested answers true; a window without --seconds runs until it is closed. Headless frames are 1/60 s
    // of simulated time, as fast as the machine allows; a window's are paced in real time. With --screenshot the
    // screen as it is then is written to that file (a failure to write fails the run).
    void Run();
    // The quit path, the same however the run ended: the clock is held to the real time, then the pause and quit
    // notices go out, the store is saved and the engine torn down.
    void Stop();

    // What kept the run from doing its job (a missing content folder, a store that cannot be opened, a scene that
    // could not be built, game data that did not load), as one line; empty when nothing did.
    std::string Failure() const;

    // Called with a short status text at most once per game-second and ten times per real second, and when
    // something happens (the headless run prints it).
    std::function<void(const std::string&)> onStatus;
    // Called after every frame, for a caller that watches the game (the run prints each stage map).
    std::function<void()> onFrame;
    // Asked before every frame; true ends the run as the end of --seconds does (a quit signal sets it).
    std::function<bool()> stopRequested;
    // Steady real time in seconds, for pacing the status line; tests replace it.
    std::function<double()> realSeconds;

    std::string StatusLine() const;
    // True after a run that lasted until its window was closed (no --seconds), rather than for its seconds.
    bool RanUntilClosed() const { return ranUntilClosed; }

private:
    void ReportChanges();
    void Report(const std::string& text) const;
    void Fail(std::string what);

    CommandLine options;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Backend> backend;
    bool started = false;
    bool ranUntilClosed = false;
    std::string lastScene;
    bool fadeReported = false;
    std::string lastLoadingText;
    bool tablesReported = false;
    bool startFaultReported = false;
    std::vector<std::string> failures;
};

} // namespace Core
