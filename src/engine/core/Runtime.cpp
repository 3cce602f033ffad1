#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {

namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
    Runtime::Phase phase;
};

// Function-local, because registrations run during static initialisation in any order.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

bool Runtime::RegisterReset(const std::string& name, std::function<void()> reset, Phase phase) {
    auto& entries = Entries();
    bool known = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
    if (!known) {
        entries.push_back({name, std::move(reset), phase});
    }
    return true;
}

void Runtime::Reset() {
    // A copy: a reset may touch a static whose first use registers another reset.
    auto entries = Entries();
    for (Phase phase : {Phase::Engine, Phase::Sdk, Phase::Game}) {
        for (const Entry& entry : entries) {
            if (entry.phase == phase) {
                entry.reset();
            }
        }
    }
}

std::vector<std::string> Runtime::RegisteredNames() {
    std::vector<std::string> names;
    for (const Entry& entry : Entries()) {
        names.push_back(entry.name);
    }
    return names;
}

} // namespace engine
