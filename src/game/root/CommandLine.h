#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Core {

// Options of the tindleby executable.
struct CommandLine {
    // A window when a display is there, unless --headless; a line built by hand (tests) stays headless.
    bool headless = true;
    double seconds = 10.0;
    // False: --seconds was not given, so a window stays open until it is closed.
    bool secondsGiven = false;
    bool mute = false;
    // A PNG of the screen at the end of the run; empty for none.
    std::string screenshot;
    double timeScale = 1.0;
    std::string dataDir;
    std::string contentDir;
    bool help = false;

    // Parses argv; on a bad option returns nullopt and fills error.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
    // $XDG_DATA_HOME/tindleby, else ~/.local/share/tindleby.
    static std::string DefaultDataDir();
};

} // namespace Core
