#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The player's key-value store: one int, float or string per key, kept in "prefs.db" in the data folder.
//
// Reads come from an in-memory copy, so they are cheap enough for every frame. Writes go into an open SQLite
// transaction that Save() commits; a saved value survives a killed process, an unsaved one may not. The file runs
// in WAL mode with synchronous=NORMAL, which keeps committed transactions across an application crash without an
// fsync per commit. A write that meets another connection's lock waits up to a second for it before failing, so a
// brief reader or backup never costs the player a save.
//
// Main thread only. Before Open (or after Close) reads give their defaults and writes are logged and dropped.
class PlayerPrefs {
public:
    enum class OpenStatus {
        Opened,
        // Another running game holds the data folder.
        InUse,
        // The folder or a file in it cannot be opened for lack of rights (mode, owner, read-only medium).
        NoAccess,
        // Anything else that keeps the store shut: an I/O error, a folder that cannot be made, a database that is
        // not ours.
        Failed,
    };
    struct OpenResult {
        OpenStatus status = OpenStatus::Failed;
        // One line for the player: what cannot be opened and why. Empty when opened.
        std::string message;
        explicit operator bool() const { return status == OpenStatus::Opened; }
    };

    // Creates the folder if needed and locks it for this process ("prefs.lock", held until Close), so a second
    // game on the same folder cannot interleave its writes with ours. Only a file SQLite reports as not a database
    // or as corrupt is renamed aside (prefs.db.corrupt-N) and replaced by a fresh store; a file that cannot be
    // opened (rights, a lock, I/O) is left exactly as it is, since the player's progress is still in it. Opening
    // while open closes (and commits) the current store first.
    static OpenResult Open(const std::string& dataDir);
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
