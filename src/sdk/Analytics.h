#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sdk {

struct AnalyticsParameter {
    std::string name;
    std::string value;
};

// Stand-in for the analytics client: every event and user property becomes one JSON line in
// "<data folder>/analytics.log", and stays readable in memory for tests.
class Analytics {
public:
    // Engine::Initialize gives it the run's data folder.
    static void SetLogFolder(const std::string& folder);
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool IsCollectionEnabled();
    static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {});
    static void SetUserProperty(const std::string& name, const std::string& value);

    // The lines sent while collection was on, oldest first.
    static const std::vector<std::string>& SentLines();
    // Collection off, no folder, nothing sent.
    static void Reset();
};

} // namespace sdk
