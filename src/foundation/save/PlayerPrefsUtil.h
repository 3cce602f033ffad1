#pragma once

#include "engine/assets/JsonUtility.h"
#include "engine/assets/Reflection.h"
#include "engine/time/DateTime.h"
#include "foundation/save/Wrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Utils {

// The typed layer over the preference store: bools, arrays and whole objects on top of its int, float and text
// values. Nothing here flushes; SaveManager is the flushing layer the services use.
class PlayerPrefsUtil {
public:
    PlayerPrefsUtil() = delete;

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // False, after the store has logged why, when the commit failed; the writes stay pending for the next Save.
    static bool Save();

    static void SetInt(const std::string& key, std::int32_t value);
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    // Stored as the int 1 or 0. Only a stored 1 reads true: any other int, or a value of another kind, reads
    // false; a missing key gives the default.
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue = false);

    // Stored as "yyyy-MM-dd HH:mm:ss" in the invariant culture, whatever the device's language, so the text
    // reads back after a change of language. Fractions of a second are dropped; the date is stored as given,
    // without a zone. GetDateTime gives none, after logging, for a missing key or a text of another form.
    static void SetDateTime(const std::string& key, const engine::DateTime& value);
    static std::optional<engine::DateTime> GetDateTime(const std::string& key);
    static constexpr const char* DateTimeFormat = "yyyy-MM-dd HH:mm:ss";

    // Stored as {"datas":[...]}. A missing, empty or blank text gives no array, unlike a stored empty array.
    // A text the element type cannot be read from is logged and also gives no array.
    template <class T> static void SetArray(const std::string& key, const std::vector<T>& array) {
        SetString(key, engine::JsonUtility::ToJson(Wrapper<T>(array)));
    }
    template <class T> static std::optional<std::vector<T>> GetArray(const std::string& key) {
        const std::string text = GetString(key, "");
        if (IsBlank(text)) {
            return std::nullopt;
        }
        std::optional<Wrapper<T>> wrapper = engine::JsonUtility::FromJson<Wrapper<T>>(text);
        if (!wrapper) {
            LogUnreadable("array", key);
            return std::nullopt;
        }
        return std::move(wrapper->datas);
    }

    // Stored as the JSON utility form of the value. A missing or blank text gives T's default, and so does a text
    // T cannot be read from (logged).
    template <engine::Reflected T> static void SetData(const std::string& key, const T& value) {
        SetString(key, engine::JsonUtility::ToJson(value));
    }
    template <engine::Reflected T> static T GetData(const std::string& key) {
        const std::string text = GetString(key, "");
        if (IsBlank(text)) {
            return T{};
        }
        std::optional<T> value = engine::JsonUtility::FromJson<T>(text);
        if (!value) {
            LogUnreadable("object", key);
            return T{};
        }
        return std::move(*value);
    }

    // Empty or nothing but white space.
    static bool IsBlank(std::string_view text);

private:
    static void LogUnreadable(std::string_view what, const std::string& key);
};

} // namespace Utils
