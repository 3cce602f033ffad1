#pragma once

#include <string>
#include <string_view>

namespace Dataset {

// How rows turn their localisation keys and amounts into player text.
struct TableText {
    // The text of a key in the current language (the key itself, with a warning, when it has none).
    static std::string Translate(std::string_view key);
    // An amount as the device culture writes a float by default: up to seven significant digits, so 0.15 x 100
    // reads "15", not the float's exact "15.000001".
    static std::string Float(float value);
};

} // namespace Dataset
