#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct CultureInfo;

// Number to text with the platform's standard ("F2", "N0", "E6", "P", "G", "R", "D3", "X") and custom
// ("#,##0.##%", "0.0;-0.0;zero") formats. Format is the public entry point; this is where the rules live.
//
// The rules are those of the runtime the game was designed on: a double enters every format as its value rounded to
// 15 significant digits (a float as 7), an exact tie away from zero, and the format then rounds that digit text half
// away from zero. So 0.015 (0.01499999... in binary) is "0.02" with "N2", and digits past the 15th are zeros. "G"
// and no format write those 15 digits; "R" writes them when they read back to the same double, else 17. A text
// whose digits are all zeros has no minus sign. Integers format exactly.
class NumberFormatter {
public:
    static std::string Format(double value, std::string_view format, const CultureInfo& culture);
    static std::string Format(float value, std::string_view format, const CultureInfo& culture);
    // An integer of byteWidth bytes; bits is its two's-complement pattern, used by the hexadecimal format.
    static std::string FormatInteger(bool negative, uint64_t magnitude, uint64_t bits, int byteWidth,
                                     std::string_view format, const CultureInfo& culture);
};

} // namespace engine
