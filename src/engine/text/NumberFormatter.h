#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct CultureInfo;

// Number to text with the platform's standard ("F2", "N0", "E6", "P", "G", "R", "D3", "X") and custom
// ("#,##0.##%", "0.0;-0.0;zero") formats. Format is the public entry point; this is where the rules live.
//
// Digits come from the exact binary value: standard formats round it correctly, ties to even, as the platform's
// formatter does; custom formats first take 15 significant digits (7 for float), then round that digit string half
// away from zero, which is why 0.125 gives "0.13" with "0.00" but "0.12" with "F2".
class NumberFormatter {
public:
    static std::string Format(double value, std::string_view format, const CultureInfo& culture);
    static std::string Format(float value, std::string_view format, const CultureInfo& culture);
    // An integer of byteWidth bytes; bits is its two's-complement pattern, used by the hexadecimal format.
    static std::string FormatInteger(bool negative, uint64_t magnitude, uint64_t bits, int byteWidth,
                                     std::string_view format, const CultureInfo& culture);
};

} // namespace engine
