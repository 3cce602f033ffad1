/*
 * Answers questions about the device from one stored DeviceInfo, which is read from the host on
 * first use and kept until it is overridden or reset.
 */
#include "engine/core/Device.h"

#include "engine/core/Runtime.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

// A static inside a function is built on first use, so it is ready even if another file's static
// initializer asks for it.
std::optional<DeviceInfo>& Current() {
    static std::optional<DeviceInfo> info;
    return info;
}

const bool registered = Runtime::RegisterReset(
    "Device", [] { Device::ResetToHost(); }, Runtime::Phase::Engine);

// Goes from the strongest setting to the weakest, as POSIX does for messages; a variable set to an
// empty text counts as unset.
std::string HostLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "en_US";
}

} // namespace

std::string Device::LanguageNameFromLocale(const std::string& locale) {
    static constexpr std::array<std::pair<const char*, const char*>, 16> names{{
        {"en", "English"},
        {"ko", "Korean"},
        {"ja", "Japanese"},
        {"zh", "Chinese"},
        {"de", "German"},
        {"fr", "French"},
        {"es", "Spanish"},
        {"it", "Italian"},
        {"pt", "Portuguese"},
        {"ru", "Russian"},
        {"th", "Thai"},
        {"vi", "Vietnamese"},
        {"id", "Indonesian"},
        {"tr", "Turkish"},
        {"ar", "Arabic"},
        {"nl", "Dutch"},
    }};
    if (locale == "C" || locale == "POSIX") {
        return "English";
    }
    std::string code;
    // Takes the leading letters in lower case: "ko_KR.UTF-8" gives "ko". The casts are needed
    // because isalpha and tolower are undefined for negative chars.
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            break;
        }
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const auto& [iso, name] : names) {
        if (code == iso) {
            return name;
        }
    }
    return "Unknown";
}

// "en_US.UTF-8" gives "US", since reading stops at the dot; a locale without an underscore, such
// as "ko", gives an empty text.
std::string Device::CountryFromLocale(const std::string& locale) {
    size_t underscore = locale.find('_');
    if (underscore == std::string::npos) {
        return "";
    }
    std::string country;
    for (size_t i = underscore + 1; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i) {
        country += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
    }
    return country;
}

DeviceInfo Device::FromHost() {
    DeviceInfo info;
    std::string locale = HostLocale();
    info.systemLanguage = LanguageNameFromLocale(locale);
    info.localeCountry = CountryFromLocale(locale);
    utsname name{};
    // A failed call is not an error: the texts stay empty, and the memory below stays 0.
    if (uname(&name) == 0) {
        info.model = std::string(name.machine) + " desktop";
        info.operatingSystem = std::string(name.sysname) + " " + name.release;
        info.osRelease = name.release;
    }
    struct sysinfo memory {};
    if (sysinfo(&memory) == 0) {
        // totalram counts blocks of mem_unit bytes. It is widened before multiplying so the
        // product can't overflow where long has 32 bits.
        info.systemMemoryMB = static_cast<uint64_t>(memory.totalram) * memory.mem_unit / (1024 * 1024);
    }
    return info;
}

// The reference points into the stored value: an Override shows through it, and a reset ends it.
const DeviceInfo& Device::Info() {
    if (!Current()) {
        Current() = FromHost();
    }
    return *Current();
}

void Device::Override(const DeviceInfo& info) { Current() = info; }

// Reads nothing yet; the next Info() asks the host again.
void Device::ResetToHost() { Current().reset(); }

} // namespace engine
