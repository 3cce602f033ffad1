#include "engine/core/Log.h"
#include "foundation/data/StageInfoGameData.h"
#include "game/root/CommandLine.h"
#include "game/root/GameHost.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/StagePlayReport.h"
#include "stage/map/StageMap.h"
#include "stage/map/StageMapReport.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Set by the first quit signal; the frame loop sees it before its next frame and takes the normal quit path. A
// lock-free atomic is safe in a handler, and the exchange tells a second signal apart even when two arrive at once.
std::atomic<int> quitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnQuitSignal(int signal) {
    if (quitSignal.exchange(signal) != 0) {
        // A second signal: the player wants out now, even if the quit path hangs.
        ::_exit(128 + signal);
    }
}

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    // Restarted calls, so a signal that lands in a write to the console does not leave the stream failed.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
    // Output nobody reads any more (`tindleby | head`) must not kill the run past its quit path: the writes fail
    // quietly instead and the run ends as it would have.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto line = Core::CommandLine::Parse(args, error);
    if (!line) {
        std::cerr << "tindleby: " << error << "\n" << Core::CommandLine::Usage();
        return 2;
    }
    if (line->help) {
        std::cout << Core::CommandLine::Usage();
        return 0;
    }
    // Before the start, so a signal during it still ends the run through the quit path.
    InstallQuitSignals();
    engine::Log::Info("tindleby: data folder {}, content {}", line->dataDir, line->contentDir);
    Core::GameHost host(*line);
    host.onStatus = [](const std::string& text) { std::cout << text << std::endl; };
    host.stopRequested = [] { return quitSignal != 0; };
    // Each stage map once, when the stage manager has built it.
    int64_t printedMap = 0;
    // And each game-second of play: the balance, the customers served and the employees busy.
    StagePlayReport playReport;
    host.onFrame = [&printedMap, &playReport] {
        if (std::optional<std::string> played = playReport.OnFrame()) {
            std::cout << *played << "\n";
        }
        const InGameManager* manager = InGameManager::Instance();
        const Stage* stage = manager != nullptr ? manager->GetStage() : nullptr;
        const StageMap* map = stage != nullptr ? stage->Map() : nullptr;
        if (map == nullptr || map->InstanceId() == printedMap) {
            return;
        }
        printedMap = map->InstanceId();
        const std::string key = manager->StageData() != nullptr ? manager->StageData()->key : std::string("-");
        std::cout << "stage " << key << " built, coins " << manager->CoinAmount() << "\n"
                  << StageMapReport::Describe(*map) << std::endl;
    };
    if (!host.Start()) {
        host.Stop();
        std::cerr << "tindleby: cannot start: " << host.Failure() << std::endl;
        return 1;
    }
    host.Run();
    host.Stop();
    if (quitSignal != 0) {
        std::cout << "tindleby: quit on " << SignalName(quitSignal) << std::endl;
    } else if (host.RanUntilClosed()) {
        std::cout << "tindleby: quit when the window closed" << std::endl;
    } else {
        std::cout << "tindleby: quit after " << line->seconds << " s" << std::endl;
    }
    // Last, after everything the run printed, so a script or a player sees it at the end.
    if (std::string failure = host.Failure(); !failure.empty()) {
        std::cerr << "tindleby: the run failed: " << failure << std::endl;
        return 1;
    }
    return 0;
}
