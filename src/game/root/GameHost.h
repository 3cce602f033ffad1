#pragma once

#include "game/root/CommandLine.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class HeadlessBackend;
}

namespace Core {

// Owns one run of the game: engine start, scene registration, the frame loop and an orderly shutdown.
class GameHost {
public:
    explicit GameHost(CommandLine options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Starts the engine and loads the first scene; false when the data folder cannot be used.
    bool Start();
    // Runs headless frames of 1/60 s until `seconds` of simulated (unscaled) time have passed or the game quits.
    void RunHeadless();
    // Sends the quit notice and tears the engine down.
    void Stop();

    // Called with a short status text each game-second and when something happens (the headless run prints it).
    std::function<void(const std::string&)> onStatus;

    std::string StatusLine() const;

private:
    void ReportChanges();
    void Report(const std::string& text) const;

    CommandLine options;
    std::unique_ptr<engine::HeadlessBackend> backend;
    bool started = false;
    std::string lastScene;
    bool fadeReported = false;
    std::string lastLoadingText;
    bool tablesReported = false;
};

} // namespace Core
