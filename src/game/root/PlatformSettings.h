#pragma once

#include "engine/assets/FieldListFwd.h"

#include <string>
#include <vector>

namespace Core {

// How the platform stand-ins behave in this build, read from content/Settings/Platform.json at start-up (tests
// set the stand-ins directly). Missing fields keep these defaults.
struct PlatformSettings {
    std::string dependencyStatus = "Available";
    std::string socialGraphHost = "graph.social.example";
    std::vector<std::string> installedPackages;

    static const engine::FieldList<PlatformSettings>& Fields();
    // Reads the settings file; a missing or broken file keeps the defaults, with a log line.
    static PlatformSettings Load();
    // Configures the stand-ins, and the game server client from Settings/GameServer.
    void Apply() const;
};

} // namespace Core
