#pragma once

#include <memory>
#include <string>

namespace engine {

class Backend;
class ManualClock;

struct BackendRequest {
    bool headless = false; // asked for: no window even with a display
    bool mute = false;
    // The headless run's simulated clock; null starts one at the real time.
    std::shared_ptr<ManualClock> clock;
};

// Which backend a run gets: the window when it is wanted and a display is there (DISPLAY or WAYLAND_DISPLAY set
// and SDL's video starts), else the headless one.
class BackendChoice {
public:
    // note: empty, or why a wanted window could not open and the run is headless.
    static std::unique_ptr<Backend> Open(const BackendRequest& request, std::string& note);
    // Either variable set and not empty.
    static bool HasDisplay(const char* display, const char* waylandDisplay);
};

} // namespace engine
