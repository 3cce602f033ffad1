#pragma once

#include "engine/assets/Reflection.h"

#include <string>

// Where the game server is and how long the game waits for it, read from content/Settings/GameServer.json (tests set
// them through NetworkHelper::SetSettings). Missing fields keep these defaults.
struct GameServerSettings {
    // https, ending in "/"; plain http only for a server on this machine (tests, local development).
    std::string baseUrl = "https://api.tindleby.example/";
    // The longest a request may take, connecting included; a peer that never answers fails after it.
    int timeoutMilliseconds = 5000;
    // The game behaves as on a phone without signal: no request leaves, analytics stay home.
    bool forceOffline = false;

    static const engine::FieldList<GameServerSettings>& Fields();
    // Reads the settings file; a missing or broken file keeps the defaults, with a log line.
    static GameServerSettings Load();
};
