#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// What the game may ask about the device. Answers come from the host (environment locale, uname, memory);
// tests and the settings can override each one.
struct DeviceInfo {
    std::string systemLanguage;  // a language name such as "English" or "Korean"
    std::string localeCountry;   // ISO country code of the default locale, e.g. "US"
    std::string model;           // e.g. "x86_64 desktop"
    std::string operatingSystem; // e.g. "Linux 6.1.0"
    std::string osRelease;       // kernel or OS release text
    uint64_t systemMemoryMB = 0;
};

class Device {
public:
    static const DeviceInfo& Info();
    static void Override(const DeviceInfo& info);
    static void ResetToHost();

    static const std::string& SystemLanguage() { return Info().systemLanguage; }
    static const std::string& LocaleCountry() { return Info().localeCountry; }
    static const std::string& Model() { return Info().model; }
    static const std::string& OperatingSystem() { return Info().operatingSystem; }

    // "en_US.UTF-8" -> ("English", "US"); unknown languages map to "Unknown".
    static std::string LanguageNameFromLocale(const std::string& locale);
    static std::string CountryFromLocale(const std::string& locale);
    static DeviceInfo FromHost();
};

} // namespace engine
