#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Texts by key for the current language, read from content/Localization/{Language}.json (a flat object of
// key -> text).
class Localization {
public:
    static constexpr std::string_view kDefaultLanguage = "English";

    // Loads the current language (English unless set); called at engine start-up and after a content change.
    static void Initialize();
    static const std::string& CurrentLanguage();
    // Switches language; false (and the language stays) when there is no such file.
    static bool SetCurrentLanguage(std::string_view language);
    static bool HasLanguage(std::string_view language);
    // The language to use for the device's system language: that one when the content has it, else English.
    static std::string LanguageFromDevice();

    static bool HasKey(std::string_view key);
    // The text of the key; the key itself, with a warning, when the language lacks it.
    static std::string Translate(std::string_view key);
    // The text with {0}, {1}, ... replaced by the arguments.
    static std::string Translate(std::string_view key, const std::vector<std::string>& args);
};

} // namespace engine
