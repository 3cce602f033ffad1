#pragma once

#include <string>
#include <vector>

namespace sdk {

struct AttributionValue {
    std::string name;
    std::string value;
};

// Stand-in for the install-attribution SDK, limited to the one call the game's analytics gate makes: an in-app event
// with a map of text values. Every event becomes one JSON line in "<data folder>/attribution.log" (the engine's data
// folder unless a test names another) and stays readable in memory, oldest first.
class Attribution {
public:
    // Empty: back to the engine's data folder.
    static void SetLogFolder(const std::string& folder);
    static void SendEvent(const std::string& name, const std::vector<AttributionValue>& values);

    static const std::vector<std::string>& SentLines();
    static void Reset();
};

} // namespace sdk
