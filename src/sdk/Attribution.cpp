/*
 * Writes each attribution event as one JSON line, first to an in-memory list and then to the end
 * of a log file. The folder is the one set explicitly or, while that is empty, the engine's
 * persistent data path, looked up again for each event. The file copy is optional: without a
 * folder it is skipped, and a failed open only logs a warning.
 */
#include "sdk/Attribution.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace sdk {
namespace {

struct AttributionState {
    std::string folder;
    std::vector<std::string> lines;
};

AttributionState& S() {
    static AttributionState state;
    return state;
}

const bool resetRegistered = engine::Runtime::RegisterReset(
    "Attribution", [] { Attribution::Reset(); }, engine::Runtime::Phase::Sdk);

} // namespace

void Attribution::SetLogFolder(const std::string& folder) {
    S().folder = folder;
}

void Attribution::SendEvent(const std::string& name, const std::vector<AttributionValue>& values) {
    nlohmann::ordered_json entry;
    entry["kind"] = "event";
    entry["name"] = name;
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    for (const AttributionValue& v : values) {
        // A name given twice keeps the last value.
        map[v.name] = v.value;
    }
    entry["values"] = map;
    // Replace, not throw: a name or value that is not UTF-8 must not take the game down for one event.
    std::string line = entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    auto& state = S();
    state.lines.push_back(line);
    const std::string folder = state.folder.empty() ? engine::Application::PersistentDataPath() : state.folder;
    if (folder.empty()) {
        return;
    }
    std::ofstream out(folder + "/attribution.log", std::ios::app);
    if (!out) {
        engine::Log::Warning("Attribution: cannot append to {}/attribution.log", folder);
        return;
    }
    out << line << '\n';
}

const std::vector<std::string>& Attribution::SentLines() {
    return S().lines;
}

// Log files already written stay on disk.
void Attribution::Reset() {
    S().folder.clear();
    S().lines.clear();
    (void)resetRegistered;
}

} // namespace sdk
