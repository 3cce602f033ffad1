#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Identifies one handler of an Event for removal.
using EventHandle = uint64_t;

// A multicast callback list. Invoke walks a snapshot, so handlers may add or remove handlers (a removed one
// is not called later in the same walk; an added one is first called on the next Invoke). A handler added
// with an owner is skipped, and dropped, once the owner is destroyed.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    ~Event() { *alive = false; }
    // A copy has the same handlers and a life of its own.
    Event(const Event& other) : entries(other.entries), lastHandle(other.lastHandle) {}
    Event& operator=(const Event& other) {
        entries = other.entries;
        lastHandle = other.lastHandle;
        return *this;
    }

    EventHandle Add(Handler handler) { return AddEntry(std::move(handler), nullptr, false); }
    EventHandle Add(const Object* owner, Handler handler) {
        return AddEntry(std::move(handler), owner != nullptr ? owner->Life() : nullptr, true);
    }
    void Remove(EventHandle handle) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->handle == handle) {
                (*it)->removed = true;
                entries.erase(it);
                return;
            }
        }
    }
    void Clear() {
        for (auto& entry : entries) {
            entry->removed = true;
        }
        entries.clear();
    }
    size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

    void Invoke(Args... args) {
        auto snapshot = entries;
        // A handler may destroy the object that owns this event (a click that loads a scene); nothing of this
        // event is touched after that.
        std::shared_ptr<bool> stillHere = alive;
        bool sawDead = false;
        for (auto& entry : snapshot) {
            if (!*stillHere) {
                return;
            }
            if (entry->removed) {
                continue;
            }
            if (entry->owned && (!entry->owner || entry->owner->target == nullptr)) {
                sawDead = true;
                continue;
            }
            entry->handler(args...);
        }
        if (sawDead && *stillHere) {
            std::erase_if(entries, [](const auto& e) {
                bool dead = e->owned && (!e->owner || e->owner->target == nullptr);
                if (dead) {
                    e->removed = true;
                }
                return dead;
            });
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        EventHandle handle = 0;
        Handler handler;
        std::shared_ptr<detail::ObjectLife> owner;
        bool owned = false;
        bool removed = false;
    };

    EventHandle AddEntry(Handler handler, std::shared_ptr<detail::ObjectLife> owner, bool owned) {
        auto entry = std::make_shared<Entry>();
        entry->handle = ++lastHandle;
        entry->handler = std::move(handler);
        entry->owner = std::move(owner);
        entry->owned = owned;
        entries.push_back(entry);
        return entry->handle;
    }

    std::vector<std::shared_ptr<Entry>> entries;
    EventHandle lastHandle = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace engine
