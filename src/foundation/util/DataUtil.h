#pragma once

#include "engine/text/CultureInfo.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Utils {

// Coin amounts are doubles and outgrow every integer, so they are shown, stored and written in the tables as short
// texts with letter units of powers of 1000: "999", "1.23a" (1230), "12b", "1aa" (10^81), up to "cx" (10^306).
//
// Player-facing text uses the current culture (the default argument); stored text and table texts pass
// CultureInfo::Invariant() so they read back whatever the device language.
//
// Neither direction ever yields infinity or NaN: a balance that overflows saturates at the largest finite amount
// (its text is "179.77cx"), so a saved balance always reads back as a number.
class DataUtil {
public:
    static constexpr std::size_t CurrencyUnitCount = 103;

    // Unit i stands for 10^(3i): "", "a".."z", "aa".."az", "ba".."bz", "ca".."cx".
    static const std::array<std::string_view, CurrencyUnitCount>& CurrencyUnits();

    // The largest finite coin amount, where overflowing amounts stop.
    static double MaxCoinValue();
    // NaN gives 0; amounts beyond the double range give the largest finite amount of their sign.
    static double ClampCoin(double number);

    // Below 1000 the whole coins ("999"); above, three to five significant digits and a unit ("123.46a").
    // Amounts between -1 and 1, and NaN, give "0"; infinities give the text of the largest finite amount.
    static std::string ToCoinString(double number, const engine::CultureInfo& culture = engine::CultureInfo::Current());

    // The amount of a coin text, or none when the text is not one. "Infinity" (written by older builds for an
    // overflowed balance) and texts beyond the double range give the largest finite amount.
    static std::optional<double> TryToCoinValue(std::string_view text,
                                                const engine::CultureInfo& culture = engine::CultureInfo::Current());
    // As TryToCoinValue; a text that is no coin amount gives 0 with a warning naming it.
    static double ToCoinValue(std::string_view text,
                              const engine::CultureInfo& culture = engine::CultureInfo::Current());
};

} // namespace Utils
