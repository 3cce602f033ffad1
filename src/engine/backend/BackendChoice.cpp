/*
 * Picks the backend for a run, trying the window first and falling back to the headless one, so
 * Open always returns a backend. note stays empty when headless was asked for or when the window
 * opened.
 */
#include "engine/backend/BackendChoice.h"

#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/SdlBackend.h"

#include <cstdlib>

namespace engine {

bool BackendChoice::HasDisplay(const char* display, const char* waylandDisplay) {
    return (display != nullptr && *display != '\0') || (waylandDisplay != nullptr && *waylandDisplay != '\0');
}

std::unique_ptr<Backend> BackendChoice::Open(const BackendRequest& request, std::string& note) {
    note.clear();
    if (!request.headless) {
        if (!HasDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) {
            note = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless";
        } else {
            WindowOptions options;
            options.mute = request.mute;
            std::string why;
            if (std::unique_ptr<SdlBackend> window = SdlBackend::Open(options, why)) {
                return window;
            }
            note = "the window does not open (" + why + "): running headless";
        }
    }
    // A null clock must not reach the one-argument constructor, because PollInput dereferences it;
    // the default constructor makes a clock of its own.
    if (request.clock) {
        return std::make_unique<HeadlessBackend>(request.clock);
    }
    return std::make_unique<HeadlessBackend>();
}

} // namespace engine
