#pragma once

#include "engine/text/Format.h"

#include <string>
#include <string_view>
#include <vector>

namespace Utils {

// Localised text by key in the current language. A missing key gives what the localisation gives for it (the key
// itself, with a warning).
class Translator {
public:
    // Nothing to set up: the class is used through its statics.
    Translator() = default;

    static std::string Get(std::string_view key);
    // The translation with {0}, {1}, ... filled in the current culture ("{0:#,0}" formats apply). An empty
    // translation is passed back unformatted.
    static std::string Get(std::string_view key, const std::vector<engine::FormatArg>& arguments);
};

} // namespace Utils
