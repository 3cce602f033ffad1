#include "game/root/CommandLine.h"

#include <cstdlib>
#include <stdexcept>

namespace Core {
namespace {

bool ParseNumber(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::string CommandLine::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/tindleby";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/tindleby";
    }
    return ".tindleby";
}

std::string CommandLine::Usage() {
    return "Usage: tindleby [options]\n"
           "  --headless         run without a window (the default)\n"
           "  --seconds N        seconds of simulated time before quitting (default 10)\n"
           "  --time-scale X     engine time scale (default 1)\n"
           "  --data-dir DIR     player data folder (default: $XDG_DATA_HOME/tindleby)\n"
           "  --content DIR      content folder (default: the installed or source content folder)\n"
           "  --help             show this text\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    line.dataDir = DefaultDataDir();
    line.contentDir = TINDLEBY_CONTENT_DIR;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--seconds") {
            if (!value(text) || !ParseNumber(text, line.seconds) || line.seconds < 0) {
                error = error.empty() ? "--seconds needs a number >= 0" : error;
                return std::nullopt;
            }
        } else if (arg == "--time-scale") {
            if (!value(text) || !ParseNumber(text, line.timeScale) || line.timeScale < 0) {
                error = error.empty() ? "--time-scale needs a number >= 0" : error;
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            if (!value(line.dataDir)) {
                return std::nullopt;
            }
        } else if (arg == "--content") {
            if (!value(line.contentDir)) {
                return std::nullopt;
            }
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return line;
}

} // namespace Core
