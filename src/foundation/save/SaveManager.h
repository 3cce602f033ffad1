#pragma once

#include "engine/assets/Reflection.h"
#include "engine/time/DateTime.h"
#include "foundation/save/PlayerPrefsUtil.h"

#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

struct SnapshotKeySource;

namespace Utils::detail {
template <class T> inline constexpr bool IsStdVector = false;
template <class T, class A> inline constexpr bool IsStdVector<std::vector<T, A>> = true;
} // namespace Utils::detail

// The save store the player services write through: the typed operations of PlayerPrefsUtil, each write flushed
// at once so that a killed process keeps it. Deletions are not flushed; the next write carries them.
//
// Writes return whether the flush committed. A failed flush has been logged by the store and its writes stay
// pending, so the next successful write commits them too.
class SaveManager {
public:
    SaveManager() = delete;

    // One snapshot entry.
    template <class T> struct SaveData {
        std::string key;
        T value{};

        SaveData() = default;
        SaveData(std::string entryKey, T entryValue) : key(std::move(entryKey)), value(std::move(entryValue)) {}

        static const engine::FieldList<SaveData>& Fields() {
            static const auto list =
                engine::FieldList<SaveData>().Add("key", &SaveData::key).Add("value", &SaveData::value);
            return list;
        }
    };

    class ServerSaveData;

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static bool Save();

    static bool SetInt(const std::string& key, std::int32_t value);
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static bool SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static bool SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static bool SetDateTime(const std::string& key, const engine::DateTime& value);
    static std::optional<engine::DateTime> GetDateTime(const std::string& key);

    template <class T> static bool SetArray(const std::string& key, const std::vector<T>& array) {
        Utils::PlayerPrefsUtil::SetArray(key, array);
        return Save();
    }
    // Any other sequence is stored as the array of its elements in order.
    template <std::ranges::input_range R>
    requires(!Utils::detail::IsStdVector<std::remove_cvref_t<R>>) static bool SetArray(const std::string& key,
                                                                                       R&& sequence) {
        using T = std::ranges::range_value_t<R>;
        std::vector<T> array;
        for (auto&& element : sequence) {
            array.push_back(element);
        }
        return SetArray(key, array);
    }
    template <class T> static std::optional<std::vector<T>> GetArray(const std::string& key) {
        return Utils::PlayerPrefsUtil::GetArray<T>(key);
    }

    template <engine::Reflected T> static bool SetData(const std::string& key, const T& value) {
        Utils::PlayerPrefsUtil::SetData(key, value);
        return Save();
    }
    template <engine::Reflected T> static T GetData(const std::string& key) {
        return Utils::PlayerPrefsUtil::GetData<T>(key);
    }

    // The stored date when it is there and not later than now (local time). Otherwise, a missing key, a date
    // in the future (a clock put back) or a text that is not a date, stores `defaultValue`, flushes and returns it.
    static engine::DateTime GetLastDateTime(const std::string& key, const engine::DateTime& defaultValue);

    // The cloud snapshot of the store as its Base64 text. None, after logging, when there is no running stage or
    // no open store: uploading a snapshot without them would replace a good cloud copy with a poorer one.
    static std::optional<std::string> GetServerSaveString(const SnapshotKeySource& source);

    // Decodes and checks a snapshot without writing anything: none, after logging, when the text is not Base64,
    // not UTF-16LE, not a snapshot in JSON or has an entry of the wrong kind for its key. Entries whose keys are
    // of no snapshot key family are dropped (logged). Use it before emptying the store for a restore.
    static std::optional<ServerSaveData> ParseServerSaveString(std::string_view baseData,
                                                               const SnapshotKeySource& source);
    // ParseServerSaveString, then writes the entries. False, with nothing written, when the parse fails; false
    // also when the final flush fails (the values are then in the store but not yet on disk).
    static bool LoadServerSaveString(std::string_view baseData, const SnapshotKeySource& source);
};
