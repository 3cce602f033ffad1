/*
 * Turns analytics events and user properties into single JSON lines, kept in memory and, once a
 * folder is known, appended to a log file. Both kinds pass through one function that drops the
 * line while collection is off, so collection must be enabled first. The runtime's start step
 * supplies the folder, and its reset step returns everything to the empty state.
 */
#include "sdk/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace sdk {
namespace {

struct AnalyticsState {
    std::string folder;
    // Off until enabled; what is sent before that is dropped, not queued.
    bool enabled = false;
    std::vector<std::string> lines;
};

AnalyticsState& A() {
    static AnalyticsState state;
    return state;
}

// The log goes to the run's data folder, never to the folder of a run before.
const bool registered = engine::Runtime::RegisterReset(
    "Analytics", [] { Analytics::Reset(); }, engine::Runtime::Phase::Sdk);
const bool started = engine::Runtime::RegisterStart(
    "Analytics", [](const engine::EngineOptions& options) { Analytics::SetLogFolder(options.dataDir); },
    engine::Runtime::Phase::Sdk);

void Append(const nlohmann::ordered_json& entry) {
    auto& state = A();
    if (!state.enabled) {
        return;
    }
    std::string line = entry.dump();
    // Kept before the file is touched, so SentLines shows the line even when no folder is set or
    // the file cannot be opened.
    state.lines.push_back(line);
    if (state.folder.empty()) {
        return;
    }
    std::ofstream out(state.folder + "/analytics.log", std::ios::app);
    if (!out) {
        engine::Log::Warning("Analytics: cannot append to {}/analytics.log", state.folder);
        return;
    }
    out << line << '\n';
}

} // namespace

void Analytics::SetLogFolder(const std::string& folder) { A().folder = folder; }

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) { A().enabled = enabled; }

bool Analytics::IsCollectionEnabled() { return A().enabled; }

void Analytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json entry;
    entry["kind"] = "event";
    entry["name"] = name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : parameters) {
        // A name given twice keeps its first position and takes the last value.
        params[p.name] = p.value;
    }
    entry["parameters"] = params;
    Append(entry);
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    nlohmann::ordered_json entry;
    entry["kind"] = "userProperty";
    entry["name"] = name;
    entry["value"] = value;
    Append(entry);
}

const std::vector<std::string>& Analytics::SentLines() { return A().lines; }

void Analytics::Reset() {
    A() = AnalyticsState{};
}

} // namespace sdk
