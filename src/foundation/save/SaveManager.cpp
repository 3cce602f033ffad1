/*
 * Adds a flush to each typed write of PlayerPrefsUtil and runs the cloud snapshot in both
 * directions. Reads and deletions pass straight through. An upload goes from the store through
 * ServerSaveData::Save to Base64 text; a restore decodes the text, checks it against the key
 * source and only then writes to the store. Both directions need the store to be open.
 */
#include "foundation/save/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "foundation/save/ServerSaveData.h"
#include "foundation/save/SnapshotKeySource.h"

using Utils::PlayerPrefsUtil;

bool SaveManager::HasKey(const std::string& key) {
    return PlayerPrefsUtil::HasKey(key);
}

void SaveManager::DeleteKey(const std::string& key) {
    PlayerPrefsUtil::DeleteKey(key);
}

void SaveManager::DeleteAll() {
    PlayerPrefsUtil::DeleteAll();
}

bool SaveManager::Save() {
    return PlayerPrefsUtil::Save();
}

bool SaveManager::SetInt(const std::string& key, std::int32_t value) {
    PlayerPrefsUtil::SetInt(key, value);
    // The flush covers whatever is pending in the store, so the result speaks for earlier
    // unflushed changes as well as this value.
    return Save();
}

std::int32_t SaveManager::GetInt(const std::string& key, std::int32_t defaultValue) {
    return PlayerPrefsUtil::GetInt(key, defaultValue);
}

bool SaveManager::SetFloat(const std::string& key, float value) {
    PlayerPrefsUtil::SetFloat(key, value);
    return Save();
}

float SaveManager::GetFloat(const std::string& key, float defaultValue) {
    return PlayerPrefsUtil::GetFloat(key, defaultValue);
}

bool SaveManager::SetString(const std::string& key, const std::string& value) {
    PlayerPrefsUtil::SetString(key, value);
    return Save();
}

std::string SaveManager::GetString(const std::string& key, const std::string& defaultValue) {
    return PlayerPrefsUtil::GetString(key, defaultValue);
}

bool SaveManager::SetBool(const std::string& key, bool value) {
    PlayerPrefsUtil::SetBool(key, value);
    return Save();
}

bool SaveManager::GetBool(const std::string& key, bool defaultValue) {
    return PlayerPrefsUtil::GetBool(key, defaultValue);
}

bool SaveManager::SetDateTime(const std::string& key, const engine::DateTime& value) {
    PlayerPrefsUtil::SetDateTime(key, value);
    return Save();
}

std::optional<engine::DateTime> SaveManager::GetDateTime(const std::string& key) {
    return PlayerPrefsUtil::GetDateTime(key);
}

// A read that may also write: whenever the stored date is not usable, the default takes its place.
engine::DateTime SaveManager::GetLastDateTime(const std::string& key, const engine::DateTime& defaultValue) {
    if (HasKey(key)) {
        // A stored date that does not read has been logged by GetDateTime and is replaced like a missing one.
        if (const std::optional<engine::DateTime> stored = GetDateTime(key)) {
            // Equality counts as usable. With 12:00:00 stored, a clock at 12:00:00 returns it,
            // while a clock at 11:59:59 treats it as lying in the future and replaces it.
            if (*stored <= engine::Clock::Now()) {
                return *stored;
            }
        }
    }
    // The flush result is not passed on, so the caller gets the default even when the commit
    // failed. This call returns the default with its fraction of a second, but later calls read it
    // back cut to whole seconds. A default later than now would be replaced again on the next
    // call.
    SetDateTime(key, defaultValue);
    return defaultValue;
}

std::optional<std::string> SaveManager::GetServerSaveString(const SnapshotKeySource& source) {
    if (!engine::PlayerPrefs::IsOpen()) {
        engine::Log::Error("SaveManager: no snapshot without an open save store");
        return std::nullopt;
    }
    if (source.runningStageKey.empty()) {
        engine::Log::Error("SaveManager: no snapshot without a running stage; it would leave out the stage's levels");
        return std::nullopt;
    }
    ServerSaveData data;
    data.Save(source);
    return data.ToBase64();
}

std::optional<SaveManager::ServerSaveData> SaveManager::ParseServerSaveString(std::string_view baseData,
                                                                              const SnapshotKeySource& source) {
    // Validate also removes entries with unknown keys, so the returned data can hold fewer entries
    // than the text did. It runs only when decoding succeeded.
    std::optional<ServerSaveData> data = ServerSaveData::FromBase64(baseData);
    if (!data || !data->Validate(source)) {
        return std::nullopt;
    }
    return data;
}

bool SaveManager::LoadServerSaveString(std::string_view baseData, const SnapshotKeySource& source) {
    if (!engine::PlayerPrefs::IsOpen()) {
        engine::Log::Error("SaveManager: cannot restore a snapshot without an open save store");
        return false;
    }
    const std::optional<ServerSaveData> data = ParseServerSaveString(baseData, source);
    if (!data) {
        engine::Log::Error("SaveManager: the cloud snapshot was refused; nothing was restored");
        return false;
    }
    // Load validates its own copy again, which with the same source finds nothing more to drop. It
    // only sets keys, so stored keys that the snapshot lacks keep their values unless the caller
    // emptied the store beforehand.
    return data->Load(source);
}
