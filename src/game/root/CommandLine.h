#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Core {

// Options of the tindleby executable.
struct CommandLine {
    bool headless = true;
    double seconds = 10.0;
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
