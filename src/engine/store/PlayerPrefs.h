#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The player's key-value store: one int, float or string per key, kept in "prefs.db" in the data folder.
//
// Reads come from an in-memory copy, so they are cheap enough for every frame. Writes go into an open SQLite
// transaction that Save() commits; a saved value survives a killed process, an unsaved one may not. The file runs
// in WAL mode with synchronous=NORMAL, which keeps committed transactions across an application crash without an
// fsync per commit.
//
// Main thread only. Before Open (or after Close) reads give their defaults and writes are logged and dropped.
class PlayerPrefs {
public:
    // Creates the folder if needed. A file SQLite cannot read as our store is renamed aside (prefs.db.corrupt-N)
    // and a fresh one is opened, so a damaged file never stops the game and is never deleted. Returns false, after
    // logging, only if no store could be opened at all. Opening while open closes (and commits) the current store.
    static bool Open(const std::string& dataDir);
    // Commits pending writes and closes the file.
    static void Close();
    static bool IsOpen();

    static void SetInt(const std::string& key, std::int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    // A missing key, or a key holding another kind, gives the default.
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Commits every write since the last successful Save. Returns false (after logging) if the commit failed;
    // the writes stay pending and the next Save tries them again.
    static bool Save();
};

} // namespace engine
