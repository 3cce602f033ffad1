#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct CultureInfo;

// Text to number with the platform's rules. Floating point reads like its Float | AllowThousands style: surrounding
// whitespace, a leading sign, group separators among the integer digits, the culture's decimal separator, an
// exponent, and the culture's infinity and NaN symbols. Integers read like its Integer style: whitespace, a sign
// and digits only. Results round correctly (the game's runtime is off by one unit in the last place on some texts;
// we are not), a value too large for a double reads as infinity, and zero has no sign ("-0" reads as 0).
class NumberParser {
public:
    static std::optional<double> ParseDouble(std::string_view text, const CultureInfo& culture);
    static std::optional<float> ParseFloat(std::string_view text, const CultureInfo& culture);
    static std::optional<int64_t> ParseInteger(std::string_view text, const CultureInfo& culture, int64_t min,
                                               int64_t max);
};

} // namespace engine
