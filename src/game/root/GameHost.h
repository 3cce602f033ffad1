#pragma once

#include "game/root/CommandLine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class HeadlessBackend;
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
    // Failure() says which.
    bool Start();
    // Runs headless frames of 1/60 s until `seconds` of simulated (unscaled) time have passed, the game quits or
    // stopRequested answers true.
    void RunHeadless();
    // The quit path, the same however the run ended: the clock is held to the real time, then the pause and quit
    // notices go out, the store is saved and the engine torn down.
    void Stop();

    // What kept the run from doing its job (a missing content folder, a store that cannot be opened, a scene that
    // could not be built, game data that did not load), as one line; empty when nothing did.
    std::string Failure() const;

    // Called with a short status text at most once per game-second and ten times per real second, and when
    // something happens (the headless run prints it).
    std::function<void(const std::string&)> onStatus;
    // Asked before every frame; true ends the run as the end of --seconds does (a quit signal sets it).
    std::function<bool()> stopRequested;
    // Steady real time in seconds, for pacing the status line; tests replace it.
    std::function<double()> realSeconds;

    std::string StatusLine() const;

private:
    void ReportChanges();
    void Report(const std::string& text) const;
    void Fail(std::string what);

    CommandLine options;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::HeadlessBackend> backend;
    bool started = false;
    std::string lastScene;
    bool fadeReported = false;
    std::string lastLoadingText;
    bool tablesReported = false;
    std::vector<std::string> failures;
};

} // namespace Core
