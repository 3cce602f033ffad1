#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// Gives the window's pointers (the mouse and each finger on a touch screen) the small finger ids the touch queue
// uses: a press takes the lowest id no pointer holds, so the first pointer down is finger 0, which the game's
// mouse reads follow. Remembers each pointer's last position, so a move that goes nowhere is not sent.
class TouchTracker {
public:
    // A pointer: the mouse, or one finger of one touch device.
    struct Source {
        int64_t device = 0;
        int64_t finger = 0;
        bool operator==(const Source&) const = default;
    };
    static constexpr Source kMouse{-1, -1};

    // The id of a new press; nullopt when the pointer is already down (a press that came twice).
    std::optional<int> Press(Source source, Vector2 position);
    // The id of a pointer that is down and moved somewhere new; nullopt when it is not down or did not move.
    std::optional<int> Move(Source source, Vector2 position);
    // The id the pointer had; nullopt when it was not down. The id is free again.
    std::optional<int> Release(Source source);
    // Every pointer that is down, as (id, last position), and none is down afterwards: for a window that lost
    // the focus mid-press, whose releases will never come.
    std::vector<std::pair<int, Vector2>> ReleaseAll();
    bool IsDown(Source source) const;

private:
    struct Held {
        Source source;
        int id;
        Vector2 position;
    };
    std::vector<Held> held;
};

} // namespace engine
