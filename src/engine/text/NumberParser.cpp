/*
 * Reads doubles, floats and bounded integers from text, using the signs, separators and special
 * symbols of a CultureInfo. The floating-point path first reduces the text to significant digits
 * and a power of ten, then rewrites those as a plain culture-free string for std::from_chars. Only
 * when that scan rejects the text are the infinity and NaN spellings tried. The integer path walks
 * the text itself and shares just the whitespace, digit and sign matching. Text that fits no
 * accepted form gives an empty optional, and no state is kept between calls.
 */
#include "engine/text/NumberParser.h"

#include "engine/text/CultureInfo.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpaceLike(std::string_view separator) {
    return separator == "\u00A0" || separator == "\u202F";
}

// Length of separator at pos, or 0. Where a culture groups with a no-break space, a typed space and the other
// no-break space stand for it: nobody can type those, and earlier builds grouped French digits with U+202F.
size_t Match(std::string_view text, size_t pos, std::string_view separator) {
    // The position test also protects the calls below: substr throws past the end, and front needs
    // a non-empty view.
    if (separator.empty() || pos >= text.size()) {
        return 0;
    }
    const std::string_view rest = text.substr(pos);
    if (rest.starts_with(separator)) {
        return separator.size();
    }
    if (IsSpaceLike(separator)) {
        // The length returned is that of the space found in the text, not of the culture's
        // separator: 1 byte for a plain space, 2 for U+00A0, 3 for U+202F. Callers advance by it,
        // so returning separator.size() here would skip digits.
        if (rest.front() == ' ') {
            return 1;
        }
        for (const std::string_view space : {"\u00A0", "\u202F"}) {
            if (rest.starts_with(space)) {
                return space.size();
            }
        }
    }
    return 0;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhite(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Only A to Z are folded, so the bytes of a symbol such as U+221E must match exactly.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The digits of a number as significant digits times a power of ten.
struct Scanned {
    bool negative = false;
    // Leading zeros are left out, so an empty string after a successful scan means the value is
    // zero.
    std::string digits;
    // Places the point in front of the digits: the value is 0.digits times 10^exponent. "12.50"
    // gives digits 1250 and exponent 2; "0.05" gives digits 5 and exponent -1.
    int64_t exponent = 0;
};

// Exponents past this are infinity or zero whatever the digits; capping keeps the arithmetic in range.
constexpr int64_t ExponentCap = 100'000'000;

// Accepts the text only if it is consumed to the end, and needs at least one digit outside the
// exponent, so ".5" and "5." pass while "." does not.
std::optional<Scanned> ScanFloat(std::string_view text, const CultureInfo& culture) {
    Scanned number;
    size_t p = 0;
    while (p < text.size() && IsWhite(text[p])) {
        ++p;
    }
    if (size_t n = Match(text, p, culture.positiveSign)) {
        p += n;
    } else if (size_t m = Match(text, p, culture.negativeSign)) {
        p += m;
        number.negative = true;
    }
    bool sawDigit = false;
    bool inFraction = false;
    // The decimal separator is tried before the group separator, so it wins if a culture uses one
    // string for both. Group separators count only after a digit and before the decimal separator;
    // their spacing is not checked, so with a comma "1,2,34" reads as 1234. After the decimal
    // separator a group separator ends the loop, and the text is then rejected.
    while (p < text.size()) {
        const char c = text[p];
        if (IsDigit(c)) {
            sawDigit = true;
            if (c != '0' || !number.digits.empty()) {
                number.digits.push_back(c);
                if (!inFraction) {
                    ++number.exponent;
                }
            }
            if (inFraction) {
                // Each fraction digit, leading zeros included, moves the point one place.
                if (number.digits.empty()) {
                    --number.exponent;
                }
            }
            ++p;
        } else if (size_t n = !inFraction ? Match(text, p, culture.numberDecimalSeparator) : 0) {
            inFraction = true;
            p += n;
        } else if (size_t m = sawDigit && !inFraction ? Match(text, p, culture.numberGroupSeparator) : 0) {
            p += m;
        } else {
            break;
        }
    }
    if (!sawDigit) {
        return std::nullopt;
    }
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        // The exponent is read with a separate position, and p moves only once a digit has been
        // found. In "1e" or "1e+" p stays on the e, so the end check below refuses the text.
        size_t q = p + 1;
        bool negativeExponent = false;
        if (size_t n = Match(text, q, culture.positiveSign)) {
            q += n;
        } else if (size_t m = Match(text, q, culture.negativeSign)) {
            q += m;
            negativeExponent = true;
        }
        if (q < text.size() && IsDigit(text[q])) {
            int64_t value = 0;
            while (q < text.size() && IsDigit(text[q])) {
                // Capping at every step keeps value * 10 far inside int64_t however many exponent
                // digits follow.
                value = std::min(value * 10 + (text[q] - '0'), ExponentCap);
                ++q;
            }
            number.exponent += negativeExponent ? -value : value;
            p = q;
        }
    }
    while (p < text.size() && IsWhite(text[p])) {
        ++p;
    }
    if (p != text.size()) {
        return std::nullopt;
    }
    return number;
}

// The culture's symbols, and whatever culture wrote them, "Infinity" and "\u221E" with or without a sign.
template <class T> std::optional<T> SpecialValue(std::string_view text, const CultureInfo& culture) {
    // ScanFloat works on its own position, so the text arrives here with its surrounding
    // whitespace still on it.
    const std::string_view trimmed = Trim(text);
    auto is = [&](std::string_view symbol) { return !symbol.empty() && EqualsIgnoreAsciiCase(trimmed, symbol); };
    auto isSigned = [&](std::string_view symbol, const std::string& sign) {
        return is(symbol) || is(sign + std::string(symbol));
    };
    for (const std::string_view symbol :
         {std::string_view(culture.positiveInfinitySymbol), std::string_view("Infinity"), std::string_view("\u221E")}) {
        if (isSigned(symbol, culture.positiveSign) || isSigned(symbol, "+")) {
            return std::numeric_limits<T>::infinity();
        }
    }
    if (is(culture.negativeInfinitySymbol)) {
        return -std::numeric_limits<T>::infinity();
    }
    for (const std::string_view symbol : {std::string_view("Infinity"), std::string_view("\u221E")}) {
        if (is(culture.negativeSign + std::string(symbol)) || is("-" + std::string(symbol))) {
            return -std::numeric_limits<T>::infinity();
        }
    }
    // A sign in front of NaN is accepted but has no effect on the result.
    const std::string positiveNaN = culture.positiveSign + culture.nanSymbol;
    const std::string negativeNaN = culture.negativeSign + culture.nanSymbol;
    if (is(culture.nanSymbol) || is(positiveNaN) || is(negativeNaN) || is("NaN")) {
        return std::numeric_limits<T>::quiet_NaN();
    }
    return std::nullopt;
}

template <class T> std::optional<T> ParseBinaryFloat(std::string_view text, const CultureInfo& culture) {
    std::optional<Scanned> scanned = ScanFloat(text, culture);
    if (!scanned) {
        // Any failed scan ends up here, including plain garbage such as "12abc", which matches no
        // symbol and stays empty.
        return SpecialValue<T>(text, culture);
    }
    // Zero has no sign, as the game's runtime reads it: "-0" is 0.
    if (scanned->digits.empty()) {
        return T(0);
    }
    const T sign = scanned->negative ? T(-1) : T(1);
    // digits x 10^(exponent - digit count), written for from_chars, which rounds correctly.
    const int64_t pointShift = scanned->exponent - static_cast<int64_t>(scanned->digits.size());
    // The point moves from before the digits to after them: "12.50" has exponent 2 and four
    // digits, so it becomes "1250e-2". The sign is kept out of this string and applied at the end.
    const std::string form = scanned->digits + "e" + std::to_string(pointShift);
    T value{};
    const auto result = std::from_chars(form.data(), form.data() + form.size(), value);
    // from_chars reports too large and too small with the same error and leaves value untouched,
    // so the exponent's sign tells them apart: "1e999" becomes infinity and "1e-999" zero.
    if (result.ec == std::errc::result_out_of_range) {
        value = scanned->exponent > 0 ? std::numeric_limits<T>::infinity() : T(0);
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    // Catches negative values that underflowed, which would become -0 when multiplied by the sign.
    if (value == 0) {
        return T(0);
    }
    return sign * value;
}

} // namespace

std::optional<double> NumberParser::ParseDouble(std::string_view text, const CultureInfo& culture) {
    return ParseBinaryFloat<double>(text, culture);
}

std::optional<float> NumberParser::ParseFloat(std::string_view text, const CultureInfo& culture) {
    return ParseBinaryFloat<float>(text, culture);
}

std::optional<int64_t> NumberParser::ParseInteger(std::string_view text, const CultureInfo& culture, int64_t min,
                                                  int64_t max) {
    size_t p = 0;
    while (p < text.size() && IsWhite(text[p])) {
        ++p;
    }
    bool negative = false;
    if (size_t n = Match(text, p, culture.positiveSign)) {
        p += n;
    } else if (size_t m = Match(text, p, culture.negativeSign)) {
        p += m;
        negative = true;
    }
    const size_t start = p;
    uint64_t magnitude = 0;
    bool overflow = false;
    while (p < text.size() && IsDigit(text[p])) {
        // After an overflow the magnitude is meaningless, but the loop goes on to consume the
        // remaining digits and the flag rejects the result below.
        if (__builtin_mul_overflow(magnitude, uint64_t{10}, &magnitude) ||
            __builtin_add_overflow(magnitude, static_cast<uint64_t>(text[p] - '0'), &magnitude)) {
            overflow = true;
        }
        ++p;
    }
    if (p == start) {
        return std::nullopt;
    }
    while (p < text.size() && IsWhite(text[p])) {
        ++p;
    }
    if (p != text.size() || overflow) {
        return std::nullopt;
    }
    if (negative) {
        // The magnitude of min may be one more than max's, so compare magnitudes unsigned.
        const uint64_t limit = min < 0 ? static_cast<uint64_t>(-(min + 1)) + 1 : 0;
        // With min -128 the limit is 127 + 1 = 128, so "-128" passes and "-129" does not. Adding 1
        // to min before negating keeps the smallest int64_t from overflowing.
        if (magnitude > limit) {
            return std::nullopt;
        }
        // Subtracting 1 before the cast and again after negating reaches the smallest int64_t,
        // whose magnitude of 2^63 does not fit in the signed type. Zero is split off because
        // magnitude - 1 would wrap.
        return magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1;
    }
    if (magnitude > static_cast<uint64_t>(max)) {
        return std::nullopt;
    }
    return static_cast<int64_t>(magnitude);
}

} // namespace engine
