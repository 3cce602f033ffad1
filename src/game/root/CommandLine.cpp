/*
 * Turns the argument list into a CommandLine, starting from defaults and letting each option
 * overwrite its field, so the last of repeated options wins. Parse stops at the first bad
 * argument, returning nullopt with a message in error. ParseNumber checks only that the text is a
 * number, and Parse adds each option's range. The help option just sets a flag, so the arguments
 * after it are still checked. The error string should be empty on entry, because the numeric
 * options keep a message that is already there.
 */
#include "game/root/CommandLine.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace Core {
namespace {

// Also reads "nan" and "inf"; the callers decide which of those they take.
bool ParseNumber(const std::string& text, double& out) {
    // std::stod throws when the text holds no number and when the value does not fit a double,
    // such as "1e999"; both end as false, with out left unchanged.
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        // std::stod stops at the first character it cannot use: "10s" reads as 10 with 2 of 3
        // characters used, and is refused here.
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::string CommandLine::DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the path would start at the file
    // system's root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/tindleby";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/tindleby";
    }
    // With neither variable to go by, the folder is relative to the working directory.
    return ".tindleby";
}

std::string CommandLine::Usage() {
    return "Usage: tindleby [options]\n"
           "  --headless         run without a window (the default when there is no display)\n"
           "  --seconds N        seconds of run time before quitting, before the time scale (at --time-scale 10,\n"
           "                     10 s of run time are 100 s of game time; default 10 headless; in a window\n"
           "                     it stays open until closed; inf runs until stopped)\n"
           "  --screenshot FILE  write a PNG of the screen when the run ends (after --seconds)\n"
           "  --mute             play no sound\n"
           "  --time-scale X     engine time scale, a finite number >= 0 (default 1)\n"
           "  --data-dir DIR     player data folder (default: $XDG_DATA_HOME/tindleby)\n"
           "  --content DIR      content folder (default: the installed or source content folder)\n"
           "  --help             show this text\n"
           "\n"
           "With a display (DISPLAY or WAYLAND_DISPLAY) the game opens a window: the mouse or a touch screen\n"
           "touches, Escape or Backspace is the back key, the arrows, W A S D, + - and the wheel move the camera;\n"
           "it runs in real time. Without one it runs headless and says so.\n"
           "A headless run's clock is simulated: it starts at the real time and moves with the frames, so a run\n"
           "faster than real time gets ahead of the real clock. The logout time it stamps on quitting is then the\n"
           "real time, never a time in the future.\n"
           "SIGINT, SIGTERM and SIGHUP quit as the end of --seconds does (the game saves and stamps the logout\n"
           "time), then exit 0; a second signal exits at once. One game at a time may use a data folder.\n"
           "Exit status: 0 after a full run, 1 when the run could not do its job (the last line says why),\n"
           "2 for bad options.\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    line.dataDir = DefaultDataDir();
    line.contentDir = TINDLEBY_CONTENT_DIR;
    line.headless = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value, whatever it looks like. The index is
        // captured by reference, so the increment also moves the loop past the value: for
        // "--seconds 5" at index 0, i becomes 1 here and the loop goes on at 2.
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
        } else if (arg == "--mute") {
            line.mute = true;
        } else if (arg == "--screenshot") {
            if (!value(line.screenshot)) {
                return std::nullopt;
            }
            // An empty name in this field means no screenshot, so accepting one would silently
            // drop the picture that was asked for.
            if (line.screenshot.empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
        } else if (arg == "--seconds") {
            // The negated test refuses NaN too, which would end the run before its first frame.
            if (!value(text) || !ParseNumber(text, line.seconds) || !(line.seconds >= 0)) {
                // A missing value and a bad number both end here. The first has already filled
                // error, and that more exact message is kept.
                error = error.empty() ? "--seconds needs a number >= 0" : error;
                return std::nullopt;
            }
            // The number alone cannot tell, since "--seconds 10" equals the default.
            line.secondsGiven = true;
        } else if (arg == "--time-scale") {
            // The engine keeps the scale as a float: NaN, infinity or a value past a float's range would flood
            // every delta with it.
            if (!value(text) || !ParseNumber(text, line.timeScale) || !std::isfinite(line.timeScale) ||
                line.timeScale < 0 || line.timeScale > std::numeric_limits<float>::max()) {
                // A value such as 1e39 is refused here too: it is finite as a double but above the
                // largest float, about 3.4e38.
                error = error.empty() ? "--time-scale needs a finite number >= 0" : error;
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
