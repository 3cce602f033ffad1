/*
 * Keeps two function-local lists of named callbacks, one of resets and one of starts. Registration
 * goes through Add, which skips a name its list already holds. Reset and Start hand their list to
 * RunAll, which calls the entries phase by phase, Start passing the options to each.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

template <class F> struct Entry {
    std::string name;
    F call;
    Runtime::Phase phase;
};

using ResetEntry = Entry<std::function<void()>>;
using StartEntry = Entry<std::function<void(const EngineOptions&)>>;

// Function-local, because registrations run during static initialisation in any order.
std::vector<ResetEntry>& Resets() {
    static std::vector<ResetEntry> entries;
    return entries;
}

std::vector<StartEntry>& Starts() {
    static std::vector<StartEntry> entries;
    return entries;
}

// The search is linear and per list, so one name may have both a reset and a start.
template <class E, class F> void Add(std::vector<E>& entries, const std::string& name, F call, Runtime::Phase phase) {
    bool known = std::any_of(entries.begin(), entries.end(), [&](const E& e) { return e.name == name; });
    if (!known) {
        entries.push_back({name, std::move(call), phase});
    }
}

template <class E, class... Args> void RunAll(const std::vector<E>& registered, const Args&... args) {
    // A copy: a reset or start may touch a static whose first use registers another one.
    auto entries = registered;
    // One sweep per phase keeps registration order inside it: Game A, Engine B, Game C run as B,
    // A, C. An entry added during the run waits for the next one.
    for (Runtime::Phase phase : {Runtime::Phase::Engine, Runtime::Phase::Sdk, Runtime::Phase::Game}) {
        for (const E& entry : entries) {
            if (entry.phase == phase) {
                entry.call(args...);
            }
        }
    }
}

// Names come in registration order, which can differ from the order RunAll calls them in.
template <class E> std::vector<std::string> NamesOf(const std::vector<E>& entries) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const E& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

} // namespace

bool Runtime::RegisterReset(const std::string& name, std::function<void()> reset, Phase phase) {
    Add(Resets(), name, std::move(reset), phase);
    return true;
}

bool Runtime::RegisterStart(const std::string& name, std::function<void(const EngineOptions&)> start, Phase phase) {
    Add(Starts(), name, std::move(start), phase);
    return true;
}

void Runtime::Reset() {
    RunAll(Resets());
}

void Runtime::Start(const EngineOptions& options) {
    RunAll(Starts(), options);
}

std::vector<std::string> Runtime::RegisteredNames() {
    return NamesOf(Resets());
}

std::vector<std::string> Runtime::RegisteredStarts() {
    return NamesOf(Starts());
}

} // namespace engine
