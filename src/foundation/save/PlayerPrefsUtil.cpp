/*
 * Passes typed reads and writes through to the engine's preference store, and builds bools and
 * dates on top of its ints and strings. The writes leave their changes pending until Save is
 * called. Reads that cannot give a value fall back to the caller's default or, for dates, to none.
 * IsBlank and LogUnreadable serve the array and object templates in the header.
 */
#include "foundation/save/PlayerPrefsUtil.h"

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/text/CultureInfo.h"
#include "engine/text/Format.h"

#include <algorithm>

namespace Utils {

bool PlayerPrefsUtil::HasKey(const std::string& key) {
    return engine::PlayerPrefs::HasKey(key);
}

void PlayerPrefsUtil::DeleteKey(const std::string& key) {
    engine::PlayerPrefs::DeleteKey(key);
}

void PlayerPrefsUtil::DeleteAll() {
    engine::PlayerPrefs::DeleteAll();
}

bool PlayerPrefsUtil::Save() {
    return engine::PlayerPrefs::Save();
}

void PlayerPrefsUtil::SetInt(const std::string& key, std::int32_t value) {
    engine::PlayerPrefs::SetInt(key, value);
}

std::int32_t PlayerPrefsUtil::GetInt(const std::string& key, std::int32_t defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue);
}

void PlayerPrefsUtil::SetFloat(const std::string& key, float value) {
    engine::PlayerPrefs::SetFloat(key, value);
}

float PlayerPrefsUtil::GetFloat(const std::string& key, float defaultValue) {
    return engine::PlayerPrefs::GetFloat(key, defaultValue);
}

void PlayerPrefsUtil::SetString(const std::string& key, const std::string& value) {
    engine::PlayerPrefs::SetString(key, value);
}

std::string PlayerPrefsUtil::GetString(const std::string& key, const std::string& defaultValue) {
    return engine::PlayerPrefs::GetString(key, defaultValue);
}

void PlayerPrefsUtil::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool PlayerPrefsUtil::GetBool(const std::string& key, bool defaultValue) {
    // The presence check comes first because the int read below has to pass some default, and 0
    // would turn a missing key into false even when the caller asked for true.
    if (!HasKey(key)) {
        return defaultValue;
    }
    // The int read of a key of another kind gives 0, so such a key reads false rather than the default.
    return GetInt(key, 0) == 1;
}

// Uses the same format constant and culture as GetDateTime; changing either on one side makes
// dates already saved unreadable.
void PlayerPrefsUtil::SetDateTime(const std::string& key, const engine::DateTime& value) {
    SetString(key, engine::Format::ToString(value, DateTimeFormat, engine::CultureInfo::Invariant()));
}

std::optional<engine::DateTime> PlayerPrefsUtil::GetDateTime(const std::string& key) {
    if (!HasKey(key)) {
        engine::Log::Error("PlayerPrefsUtil: no date is saved under '{}'", key);
        return std::nullopt;
    }
    const std::string text = GetString(key, "");
    std::optional<engine::DateTime> date =
        engine::Format::TryParseExact(text, DateTimeFormat, engine::CultureInfo::Invariant());
    // A failed parse is logged with the offending text, and the stored value stays under its key
    // until a caller overwrites it.
    if (!date) {
        engine::Log::Error("PlayerPrefsUtil: '{}' holds '{}', which is not a date of the form {}", key, text,
                           DateTimeFormat);
    }
    return date;
}

// An empty text counts as blank because all_of is true for an empty range. The characters are
// compared one by one, so the result depends on no locale, and bytes of multi-byte UTF-8
// characters are not taken for spaces.
bool PlayerPrefsUtil::IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
}

void PlayerPrefsUtil::LogUnreadable(std::string_view what, const std::string& key) {
    engine::Log::Error("PlayerPrefsUtil: the {} saved under '{}' cannot be read; it is left as it is", what, key);
}

} // namespace Utils
