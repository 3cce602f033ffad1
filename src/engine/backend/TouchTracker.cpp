/*
 * Keeps a short list of the pointers that are down, in the order they were pressed, and turns
 * their presses, moves and releases into small reusable ids.
 */
#include "engine/backend/TouchTracker.h"

#include <algorithm>

namespace engine {

std::optional<int> TouchTracker::Press(Source source, Vector2 position) {
    if (IsDown(source)) {
        return std::nullopt;
    }
    // Tries ids upward from 0 until one is free: with 0 and 2 held, the new press gets 1.
    int id = 0;
    while (std::any_of(held.begin(), held.end(), [&](const Held& h) { return h.id == id; })) {
        ++id;
    }
    held.push_back({source, id, position});
    return id;
}

std::optional<int> TouchTracker::Move(Source source, Vector2 position) {
    for (Held& h : held) {
        if (h.source == source) {
            if (h.position == position) {
                return std::nullopt;
            }
            // Stored so that the next move is compared with this place and ReleaseAll can report
            // it.
            h.position = position;
            return h.id;
        }
    }
    return std::nullopt;
}

std::optional<int> TouchTracker::Release(Source source) {
    auto it = std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.source == source; });
    if (it == held.end()) {
        return std::nullopt;
    }
    int id = it->id;
    held.erase(it);
    return id;
}

std::vector<std::pair<int, Vector2>> TouchTracker::ReleaseAll() {
    std::vector<std::pair<int, Vector2>> out;
    for (const Held& h : held) {
        out.emplace_back(h.id, h.position);
    }
    // Emptied only after the copy, so all the ids are free for the next press.
    held.clear();
    return out;
}

bool TouchTracker::IsDown(Source source) const {
    return std::any_of(held.begin(), held.end(), [&](const Held& h) { return h.source == source; });
}

} // namespace engine
