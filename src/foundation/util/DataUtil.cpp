#include "foundation/util/DataUtil.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Utils {
namespace {

struct UnitTable {
    std::array<std::array<char, 3>, DataUtil::CurrencyUnitCount> letters{};
    std::array<std::string_view, DataUtil::CurrencyUnitCount> units{};
};

// Index 26·X + Y for a two-letter unit XY and Y for a one-letter unit, 'a' counting 1.
constexpr UnitTable BuildUnits() {
    UnitTable table;
    for (std::size_t i = 1; i < DataUtil::CurrencyUnitCount; ++i) {
        if (i <= 26) {
            table.letters[i] = {static_cast<char>('a' + i - 1), '\0', '\0'};
        } else {
            const std::size_t first = (i - 1) / 26;
            const std::size_t second = (i - 1) % 26;
            table.letters[i] = {static_cast<char>('a' + first - 1), static_cast<char>('a' + second), '\0'};
        }
    }
    return table;
}

const UnitTable& Units() {
    static const UnitTable table = [] {
        UnitTable built = BuildUnits();
        for (std::size_t i = 0; i < DataUtil::CurrencyUnitCount; ++i) {
            built.units[i] = std::string_view(built.letters[i].data());
        }
        return built;
    }();
    return table;
}

bool IsUnitLetter(char c) {
    return c >= 'a' && c <= 'z';
}

void RemoveAll(std::string& text, std::string_view what) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.erase(at, what.size());
    }
}

} // namespace

const std::array<std::string_view, DataUtil::CurrencyUnitCount>& DataUtil::CurrencyUnits() {
    return Units().units;
}

double DataUtil::MaxCoinValue() {
    return std::numeric_limits<double>::max();
}

double DataUtil::ClampCoin(double number) {
    if (std::isnan(number)) {
        return 0.0;
    }
    return std::fmax(-MaxCoinValue(), std::fmin(number, MaxCoinValue()));
}

std::string DataUtil::ToCoinString(double number, const engine::CultureInfo& culture) {
    if (std::isnan(number) || (number > -1.0 && number < 1.0)) {
        return "0";
    }
    // "Infinity" would be saved as the balance and fail to read back; the largest finite amount reads back.
    number = ClampCoin(number);

    // The exponent and the seven significant digits come from the scientific form, so 999.9999999 becomes 1a.
    const std::string scientific = engine::Format::ToString(number, "E6", culture);
    const std::size_t plus = scientific.find('+');
    if (plus == std::string::npos) {
        return "0";
    }
    const std::string exponentText = scientific.substr(plus + 1);
    const std::optional<int> exponent = engine::Format::TryParseInt(exponentText, culture);
    if (!exponent) {
        engine::Log::Warning("Failed - ToCurrentString({}) : partSplit[1] = {}", number, exponentText);
        return "0";
    }
    if (*exponent < 3) {
        return engine::Format::ToString(static_cast<std::int64_t>(std::trunc(number)), {}, culture);
    }

    std::string mantissaText = scientific.substr(0, plus);
    if (!mantissaText.empty() && (mantissaText.back() == 'E' || mantissaText.back() == 'e')) {
        mantissaText.pop_back();
    }
    const std::optional<double> mantissa = engine::Format::TryParseDouble(mantissaText, culture);
    const std::size_t unit = static_cast<std::size_t>(*exponent / 3);
    if (!mantissa || unit >= CurrencyUnitCount) {
        engine::Log::Warning("Failed - ToCurrentString({}) : partSplit[0] = {}", number, mantissaText);
        return "0";
    }
    // Two decimals, a half rounded away from zero on the decimal digits the scientific step kept: 1005 coins are
    // 1.005 and show as 1.01a, though the double nearest 1.005 lies just below it.
    std::string digits = engine::Format::ToString(*mantissa * std::pow(10.0, *exponent % 3), "0.00", culture);
    // Only the '.' form: in a culture with a decimal comma "12,00a" keeps its zeros and still reads back.
    RemoveAll(digits, ".00");
    return digits + std::string(CurrencyUnits()[unit]);
}

std::optional<double> DataUtil::TryToCoinValue(std::string_view text, const engine::CultureInfo& culture) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (text == "Infinity" || text == culture.positiveInfinitySymbol) {
        return MaxCoinValue();
    }
    if (text == "-Infinity" || text == culture.negativeInfinitySymbol) {
        return -MaxCoinValue();
    }

    std::optional<double> value;
    const char last = text.back();
    if (!IsUnitLetter(last)) {
        value = engine::Format::TryParseDouble(text, culture);
    } else {
        if (text.size() < 2) {
            return std::nullopt;
        }
        const char before = text[text.size() - 2];
        const bool twoLetters = IsUnitLetter(before);
        const int exponent = twoLetters ? 78 * (before - 'a' + 1) + 3 * (last - 'a' + 1) : 3 * (last - 'a' + 1);
        const std::string_view number = text.substr(0, text.size() - (twoLetters ? 2 : 1));
        value = engine::Format::TryParseDouble(std::string(number) + "e" + std::to_string(exponent), culture);
    }
    if (!value || std::isnan(*value)) {
        return std::nullopt;
    }
    return ClampCoin(*value);
}

double DataUtil::ToCoinValue(std::string_view text, const engine::CultureInfo& culture) {
    const std::optional<double> value = TryToCoinValue(text, culture);
    if (!value) {
        engine::Log::Warning("ToCoinValue: '{}' is not a coin amount.", text);
        return 0.0;
    }
    return *value;
}

} // namespace Utils
