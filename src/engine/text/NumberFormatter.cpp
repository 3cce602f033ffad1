/*
 * Writes doubles, floats and integers as text under a standard one-letter format or a custom
 * pattern. Apart from an integer's "D" and "X", finite values first become a DecimalDigits, a sign
 * with decimal digits and a scale, and the rounding is then done on those digits rather than in
 * binary. FormatBinaryFloat and FormatInteger choose how many digits to start from and what the
 * precision means, then pass the digits to FormatStandard or FormatCustom. FormatCustom reads its
 * section twice, first to measure it and then to write it, so both passes must recognise the same
 * tokens. The Append functions do not round: the digits must already be cut to the wanted length.
 */
#include "engine/text/NumberFormatter.h"

#include "engine/core/Log.h"
#include "engine/text/CultureInfo.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// A decimal number as a digit string: value = 0.d1d2d3... x 10^scale. No leading or trailing zeros are kept, so
// zero is the empty string with scale 0. Zero is never negative: the game's runtime writes -0.4 with "F0" as "0".
struct DecimalDigits {
    // 123.45 is "12345" with scale 3, and 0.0012 is "12" with scale -2.
    std::string digits;
    int scale = 0;
    bool negative = false;
};

// Every format of a double starts from this many significant digits, a float's from 7; the longer forms serve
// "R" when the short text does not read back, and "E" or "G" asking for more digits than the short form holds.
template <class T> struct Precision;
// 17 significant digits are enough to tell any two doubles apart, and 9 any two floats.
template <> struct Precision<double> {
    static constexpr int Short = 15;
    static constexpr int Long = 17;
};
template <> struct Precision<float> {
    static constexpr int Short = 7;
    static constexpr int Long = 9;
};

constexpr int MaxPrecision = 999;

// Takes several bytes in UTF-8, so the scanners, which step by one char, match it as a prefix and
// then skip its remaining bytes.
constexpr std::string_view PerMille = "\u2030";

// The scale is tied to the first digit, so dropping zeros at the end leaves the value alone:
// "1200" with scale 4 becomes "12" with scale 4. Resetting the scale of an empty string gives zero
// a single form.
void TrimTrailingZeros(DecimalDigits& number) {
    while (!number.digits.empty() && number.digits.back() == '0') {
        number.digits.pop_back();
    }
    if (number.digits.empty()) {
        number.scale = 0;
    }
}

// Reads the "ddd.ddd" form of std::to_chars.
DecimalDigits FromFixedText(std::string_view text) {
    DecimalDigits number;
    const size_t point = text.find('.');
    const std::string_view integer = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    size_t start = integer.find_first_not_of('0');
    if (start != std::string_view::npos) {
        number.digits.assign(integer.substr(start));
        number.digits.append(fraction);
        // The scale is the count of integer digits after any leading zeros: "123.5" gives "1235"
        // with scale 3.
        number.scale = static_cast<int>(integer.size() - start);
    } else {
        // For a value below one, each zero right after the point lowers the scale by one:
        // "0.00125" gives "125" with scale -2.
        start = fraction.find_first_not_of('0');
        if (start != std::string_view::npos) {
            number.digits.assign(fraction.substr(start));
            number.scale = -static_cast<int>(start);
        }
    }
    TrimTrailingZeros(number);
    return number;
}

// The exact decimal value of a binary number. A double m x 2^-k (m odd) has exactly k digits after the point, so
// the fixed form with k decimals is exact and no longer than it needs to be.
DecimalDigits ExactDigits(double value) {
    DecimalDigits number;
    // Negative zero compares equal to zero and leaves here too, without a sign.
    if (value == 0) {
        return number;
    }
    const double magnitude = std::fabs(value);
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    // frexp gives a fraction from 0.5 up to 1, so scaling it by 2^53 makes the whole significand
    // an integer without loss.
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    // Trailing zero bits need no decimals. For 0.75 the exponent is 0 and the mantissa is 3 x
    // 2^51, so 53 - 0 - 51 = 2 decimals are asked for. For 8 the result is -3, which becomes 0.
    const int binaryPoint = 53 - exponent - std::countr_zero(mantissa);
    const int decimals = std::max(binaryPoint, 0);
    // Room for the 309 integer digits of the largest double.
    std::string buffer(static_cast<size_t>(decimals) + 330, '\0');
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, decimals);
    number = FromFixedText(std::string_view(buffer.data(), static_cast<size_t>(result.ptr - buffer.data())));
    number.negative = value < 0;
    return number;
}

// Takes the sign apart from the magnitude, so the lowest int64_t, whose magnitude does not fit in
// int64_t, works like any other value.
DecimalDigits IntegerDigits(bool negative, uint64_t magnitude) {
    DecimalDigits number;
    if (magnitude == 0) {
        return number;
    }
    number.digits = std::to_string(magnitude);
    // Must be set before the trim, because it counts all the digits: 1200 ends as "12" with scale
    // 4.
    number.scale = static_cast<int>(number.digits.size());
    number.negative = negative;
    TrimTrailingZeros(number);
    return number;
}

// Cuts the digits to the first pos; the next digit rounds the rest half away from zero. A number that rounds to
// zero loses its sign.
void RoundDigits(DecimalDigits& number, int pos) {
    const int length = static_cast<int>(number.digits.size());
    // pos may lie outside the digits. Past the end nothing is cut. Below zero the value is under a
    // tenth of the last kept unit, so it becomes zero: 0.05 to no decimals has scale -1 and pos
    // -1.
    int i = std::clamp(pos, 0, length);
    // i == pos holds only when the clamp changed nothing, which keeps a negative pos from rounding
    // up on the first digit.
    if (i == pos && i < length && number.digits[i] >= '5') {
        // Nines that take the carry turn into zeros, and trailing zeros are not kept, so they are
        // simply dropped.
        while (i > 0 && number.digits[i - 1] == '9') {
            --i;
        }
        if (i > 0) {
            ++number.digits[i - 1];
        } else {
            // The carry ran past the first digit, so the number gains a place: 9.96 to one decimal
            // is "996" cut at 2 and becomes "1" with scale 2, which is 10. With pos 0 the same
            // branch turns 0.6 into 1.
            ++number.scale;
            number.digits[0] = '1';
            i = 1;
        }
    } else {
        // The cut can expose zeros that were inside the number: "1004" cut to 3 digits leaves "1".
        while (i > 0 && number.digits[i - 1] == '0') {
            --i;
        }
    }
    number.digits.resize(static_cast<size_t>(i));
    if (i == 0) {
        number.negative = false;
        number.scale = 0;
    }
}

// The value rounded to count significant digits, an exact tie away from zero: the digits every format of a
// binary number starts from. Digits past count read as zeros.
template <class T> DecimalDigits SignificantDigits(T value, int count) {
    // Widening a float to double is exact, so one digit routine serves both types.
    DecimalDigits number = ExactDigits(static_cast<double>(value));
    RoundDigits(number, count);
    return number;
}

// Whether the digits read back as value, with our own correctly rounded reading.
template <class T> bool ReadsBackAs(const DecimalDigits& number, T value) {
    // The digits are written as an integer with an exponent: "12345" with scale 3 becomes
    // "12345e-2". Zero has no digits, so its text does not parse and the answer is false; "R" then
    // takes its longer path and still writes "0".
    const std::string text = (number.negative ? "-" : "") + number.digits + "e" +
                             std::to_string(number.scale - static_cast<int>(number.digits.size()));
    T back{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    // Rounding can push a value out of range: the largest double cut to 15 digits rounds up past
    // it, so the error code has to be checked as well as the value.
    return result.ec == std::errc() && back == value;
}

// Gives back the trailing zeros that DecimalDigits does not store, so callers may ask for any
// index from 0 up.
char DigitAt(const DecimalDigits& number, int index) {
    return index < static_cast<int>(number.digits.size()) ? number.digits[index] : '0';
}

// Which integer positions (counted from the decimal point, 1 = units) are followed by a group separator, for a
// number with count integer digits.
std::vector<bool> GroupBoundaries(const std::vector<int>& sizes, int count) {
    std::vector<bool> boundaries(static_cast<size_t>(std::max(count, 0)) + 1, false);
    if (sizes.empty()) {
        return boundaries;
    }
    size_t index = 0;
    // total is the number of digits to the right of the next separator. With sizes {3} and 7
    // digits, positions 3 and 6 are marked (1,234,567); with {3, 2} they are 3 and 5 (12,34,567).
    int total = sizes[0];
    // Strictly greater, so that 123456 gets no separator in front of its first digit.
    while (count > total) {
        const int size = sizes[index];
        if (size <= 0) {
            break;
        }
        boundaries[total] = true;
        // The last size repeats for the rest of the number. A size of zero or less ends the
        // grouping instead: {3, 0} writes 1234567 as 1234,567.
        if (index + 1 < sizes.size()) {
            ++index;
        }
        total += sizes[index];
        if (sizes[index] <= 0) {
            break;
        }
    }
    return boundaries;
}

// minDigits pads with zeros and never cuts: -5 with 3 digits is "-005", while a longer exponent is
// written whole.
void AppendExponent(std::string& out, const CultureInfo& culture, int exponent, char letter, int minDigits,
                    bool positiveSign) {
    out.push_back(letter);
    if (exponent < 0) {
        out += culture.negativeSign;
        exponent = -exponent;
    } else if (positiveSign) {
        out += culture.positiveSign;
    }
    const std::string digits = std::to_string(exponent);
    out.append(static_cast<size_t>(std::max(0, minDigits - static_cast<int>(digits.size()))), '0');
    out += digits;
}

// Integer part with optional grouping, then exactly fractionDigits decimals.
void AppendFixed(std::string& out, const DecimalDigits& number, int fractionDigits, const std::vector<int>* groups,
                 std::string_view decimalSeparator, std::string_view groupSeparator) {
    // index walks the stored digits and digPos the integer positions down to 1 for the units. They
    // move apart when the number has trailing zeros: "12" with scale 3 writes 1, 2 and then a zero
    // from DigitAt.
    int index = 0;
    int digPos = number.scale;
    if (digPos > 0) {
        std::vector<bool> boundaries;
        if (groups != nullptr && !groupSeparator.empty()) {
            boundaries = GroupBoundaries(*groups, digPos);
        }
        for (; digPos > 0; --digPos) {
            out.push_back(DigitAt(number, index++));
            // digPos is the position just written, so a boundary at digPos - 1 means that many
            // digits still follow the separator. None comes after the units.
            if (digPos > 1 && digPos - 1 < static_cast<int>(boundaries.size()) && boundaries[digPos - 1]) {
                out += groupSeparator;
            }
        }
    } else {
        out.push_back('0');
    }
    if (fractionDigits > 0) {
        out += decimalSeparator;
        // Still negative only for values below 0.1, as the integer loop ends at 0. With scale -2
        // and 4 decimals, "12" gets two zeros and then its digits: 0.0012.
        if (digPos < 0) {
            const int zeros = std::min(-digPos, fractionDigits);
            out.append(static_cast<size_t>(zeros), '0');
            fractionDigits -= zeros;
        }
        for (; fractionDigits > 0; --fractionDigits) {
            out.push_back(DigitAt(number, index++));
        }
    }
}

// "G": positional unless the exponent is past maxDigits or below -5.
void AppendGeneral(std::string& out, const DecimalDigits& number, int maxDigits, const CultureInfo& culture,
                   char exponentLetter) {
    int digPos = number.scale;
    bool scientific = false;
    // The scale is one more than the exponent. 0.0001 has scale -3 and stays positional; 0.00001
    // has scale -4 and is written 1E-05. At the other end, 1E+15 has scale 16 and passes a limit
    // of 15.
    if (digPos > maxDigits || digPos < -3) {
        // Leaves one digit before the point; the true exponent is taken from number.scale at the
        // end.
        digPos = 1;
        scientific = true;
    }
    size_t index = 0;
    if (digPos > 0) {
        for (; digPos > 0; --digPos) {
            out.push_back(index < number.digits.size() ? number.digits[index++] : '0');
        }
    } else {
        out.push_back('0');
    }
    // Writes a decimal separator only when something follows it, so whole numbers end without one.
    if (index < number.digits.size() || digPos < 0) {
        out += culture.numberDecimalSeparator;
        for (; digPos < 0; ++digPos) {
            out.push_back('0');
        }
        out.append(number.digits, index);
    }
    if (scientific) {
        AppendExponent(out, culture, number.scale - 1, exponentLetter, 2, true);
    }
}

// maxDigits includes the digit before the point, so "E2" arrives as 3, and 1 means no decimals and
// no separator.
void AppendScientific(std::string& out, const DecimalDigits& number, int maxDigits, const CultureInfo& culture,
                      char exponentLetter) {
    out.push_back(DigitAt(number, 0));
    if (maxDigits != 1) {
        out += culture.numberDecimalSeparator;
        for (int i = 1; i < maxDigits; ++i) {
            out.push_back(DigitAt(number, i));
        }
    }
    // Zero has scale 0, and subtracting one would give it an exponent of -1.
    const int exponent = number.digits.empty() ? 0 : number.scale - 1;
    AppendExponent(out, culture, exponent, exponentLetter, 3, true);
}

// Writes a pattern where '#' is the number, '-' the negative sign and '%' the percent symbol.
void AppendPattern(std::string& out, std::string_view pattern, const CultureInfo& culture,
                   const std::string& numberText) {
    for (const char c : pattern) {
        switch (c) {
            case '#':
                out += numberText;
                break;
            case '-':
                out += culture.negativeSign;
                break;
            case '%':
                out += culture.percentSymbol;
                break;
            default:
                out.push_back(c);
                break;
        }
    }
}

// An index the culture has outside the list selects the fallback, which must itself be a valid
// index. The views point at string literals, so the result outlives the list.
std::string_view PatternAt(std::initializer_list<std::string_view> patterns, int index, size_t fallback) {
    const size_t i = index >= 0 && static_cast<size_t>(index) < patterns.size() ? static_cast<size_t>(index) : fallback;
    return *(patterns.begin() + i);
}

struct StandardFormat {
    char letter;   // upper case
    bool lower;    // the format letter was lower case (exponent letter follows it)
    int precision; // -1 when absent
};

// A standard format is one ASCII letter and up to three digits; anything else is a custom format.
std::optional<StandardFormat> ParseStandard(std::string_view format) {
    // "F2" gives the letter F and precision 2, while "#,0" and "F1234" count as custom. The letter
    // itself is not checked here: an unknown one is parsed too, and the callers' default case
    // answers it with a warning.
    if (format.empty()) {
        return StandardFormat{'G', false, -1};
    }
    const char first = format[0];
    const bool upper = first >= 'A' && first <= 'Z';
    const bool lower = first >= 'a' && first <= 'z';
    if (!upper && !lower) {
        return std::nullopt;
    }
    const std::string_view rest = format.substr(1);
    if (rest.size() > 3 || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int precision = -1;
    if (!rest.empty()) {
        std::from_chars(rest.data(), rest.data() + rest.size(), precision);
    }
    return StandardFormat{upper ? first : static_cast<char>(first - 'a' + 'A'), lower,
                          std::min(precision, MaxPrecision)};
}

// What the first pass learns about a section, counted in digit placeholders from its left end.
// "#,##0.00" has digitCount 6, decimalPos 4, firstDigit 3, lastDigit 6 and thousandSeparators set.
struct SectionLayout {
    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = INT_MAX; // placeholder index of the first '0'
    int lastDigit = 0;        // placeholder count up to and including the last '0'
    bool scientific = false;
    // The placeholder count at the latest run of commas; thousandCount is the length of that run.
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeparators = false;
    // Powers of ten to apply before rounding: +2 for a percent sign, +3 for a per mille sign, -3
    // for each scaling comma.
    int scaleAdjust = 0;
};

// Offset of the section to use: 0 positive, 1 negative, 2 zero. A missing or empty section falls back to the first.
size_t FindSection(std::string_view format, int section) {
    if (section == 0) {
        return 0;
    }
    size_t src = 0;
    while (src < format.size()) {
        const char ch = format[src++];
        if (ch == '\'' || ch == '"') {
            // Quoted and escaped semicolons do not separate sections, so they are passed over
            // here. A quote left open runs to the end, and the first section is used.
            while (src < format.size() && format[src++] != ch) {
            }
        } else if (ch == '\\') {
            if (src < format.size()) {
                ++src;
            }
        } else if (ch == ';') {
            if (--section != 0) {
                continue;
            }
            // For "0.0;;zero", section 1 is empty and gives 0, while section 2 gives offset 5.
            // Falling back to 0 matters for the sign too, because FormatCustom adds one only in
            // the section at offset 0.
            if (src < format.size() && format[src] != ';') {
                return src;
            }
            return 0;
        }
    }
    return 0;
}

// An E is an exponent only before "0", "+0" or "-0"; otherwise it is an ordinary letter of the
// text.
bool ExponentFollows(std::string_view format, size_t src) {
    return (src < format.size() && format[src] == '0') ||
           (src + 1 < format.size() && (format[src] == '+' || format[src] == '-') && format[src + 1] == '0');
}

SectionLayout AnalyseSection(std::string_view format, size_t src) {
    SectionLayout layout;
    while (src < format.size()) {
        const char ch = format[src++];
        if (ch == ';') {
            break;
        }
        switch (ch) {
            case '#':
                ++layout.digitCount;
                break;
            case '0':
                if (layout.firstDigit == INT_MAX) {
                    layout.firstDigit = layout.digitCount;
                }
                ++layout.digitCount;
                layout.lastDigit = layout.digitCount;
                break;
            case '.':
                if (layout.decimalPos < 0) {
                    layout.decimalPos = layout.digitCount;
                }
                break;
            case ',':
                // A comma between digits groups; commas right before the decimal point divide by 1000 each.
                if (layout.digitCount > 0 && layout.decimalPos < 0) {
                    if (layout.thousandPos >= 0) {
                        // Another comma with no placeholder in between lengthens the run: "0,,"
                        // ends with thousandCount 2.
                        if (layout.thousandPos == layout.digitCount) {
                            ++layout.thousandCount;
                            break;
                        }
                        // The earlier run turned out to have placeholders after it, so it was a
                        // grouping comma.
                        layout.thousandSeparators = true;
                    }
                    layout.thousandPos = layout.digitCount;
                    layout.thousandCount = 1;
                }
                break;
            case '%':
                layout.scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (src < format.size() && format[src++] != ch) {
                }
                break;
            case '\\':
                if (src < format.size()) {
                    ++src;
                }
                break;
            case 'E':
            case 'e':
                if (ExponentFollows(format, src)) {
                    // The first step passes the sign or the first zero. The exponent's zeros must
                    // be consumed here, or they would be counted as digit placeholders.
                    while (++src < format.size() && format[src] == '0') {
                    }
                    layout.scientific = true;
                }
                break;
            default:
                // src is already past ch, so the match starts one byte back.
                if (format.substr(src - 1).starts_with(PerMille)) {
                    layout.scaleAdjust += 3;
                    src += PerMille.size() - 1;
                }
                break;
        }
    }
    if (layout.decimalPos < 0) {
        layout.decimalPos = layout.digitCount;
    }
    if (layout.thousandPos >= 0) {
        // The last run scales if it touches the decimal point, or the end when there is no point,
        // and groups otherwise. "#,##0," does both: 1234567 is divided by 1000 and written as
        // 1,235.
        if (layout.thousandPos == layout.decimalPos) {
            layout.scaleAdjust -= layout.thousandCount * 3;
        } else {
            layout.thousandSeparators = true;
        }
    }
    return layout;
}

std::string FormatCustom(DecimalDigits number, std::string_view format, const CultureInfo& culture) {
    size_t section = FindSection(format, number.digits.empty() ? 2 : number.negative ? 1 : 0);
    SectionLayout layout;
    // Runs at most twice, because the second round starts with no digits and goes straight to the
    // else branch.
    while (true) {
        layout = AnalyseSection(format, section);
        if (!number.digits.empty()) {
            number.scale += layout.scaleAdjust;
            // Keeps the integer digits plus one for each decimal placeholder: 3.14159 in "0.00"
            // has scale 1, so 1 + 3 - 1 = 3 digits remain. With an exponent the placeholders alone
            // set the count.
            const int pos =
                layout.scientific ? layout.digitCount : number.scale + layout.digitCount - layout.decimalPos;
            RoundDigits(number, pos);
            if (number.digits.empty()) {
                // Rounded away to zero: the zero section, if there is one, takes over.
                const size_t zeroSection = FindSection(format, 2);
                // 0.004 in "0.00;-0.00;none" starts in the first section, rounds to nothing and
                // comes out as "none". The layout has to be measured again, as the new section has
                // its own placeholders.
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            number.negative = false;
            number.scale = 0;
        }
        break;
    }

    // Both limits are now counted from the decimal point, where 1 is the units and 0 the first
    // decimal. "#,##0.00#" gives firstDigit 1, so zeros are forced from the units on, and
    // lastDigit -2, so they are forced through two decimals.
    const int firstDigit = layout.firstDigit < layout.decimalPos ? layout.decimalPos - layout.firstDigit : 0;
    const int lastDigit = layout.lastDigit > layout.decimalPos ? layout.decimalPos - layout.lastDigit : 0;
    int digPos = 0;
    int adjust = 0;
    if (layout.scientific) {
        digPos = layout.decimalPos;
    } else {
        // digPos is the position of the next digit. adjust is how many integer digits the number
        // has beyond its integer placeholders, or lacks when negative: 1234 in "0" gives 3, and 5
        // in "000" gives -2.
        digPos = std::max(number.scale, layout.decimalPos);
        adjust = number.scale - layout.decimalPos;
    }

    std::vector<bool> boundaries;
    if (layout.thousandSeparators && !culture.numberGroupSeparator.empty()) {
        // This comes to the number's own integer digits in a format without an exponent. Taking
        // the larger of it and firstDigit groups forced zeros as well: 5 in "0,000" is "0,005".
        const int totalDigits = digPos + std::min(adjust, 0);
        boundaries = GroupBoundaries(culture.numberGroupSizes, std::max(firstDigit, totalDigits));
    }
    auto separatorAfter = [&](int position) {
        return position > 1 && position - 1 < static_cast<int>(boundaries.size()) && boundaries[position - 1];
    };

    std::string out;
    size_t cur = 0;
    auto hasDigit = [&] { return cur < number.digits.size(); };
    bool decimalWritten = false;
    bool scientific = layout.scientific;
    size_t src = section;
    while (src < format.size()) {
        const char ch = format[src++];
        if (ch == ';') {
            break;
        }
        // Digits beyond the integer placeholders all come out at the first placeholder.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // For 1234 in "0.0" this writes 1, 2 and 3, and the placeholder then writes 4. The
            // point is one of the triggers because ".0" has no integer placeholder, yet 12 must
            // still come out as "12.0".
            while (adjust > 0) {
                out.push_back(hasDigit() ? number.digits[cur++] : '0');
                if (separatorAfter(digPos)) {
                    out += culture.numberGroupSeparator;
                }
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c = '\0';
                // The number does not reach this position yet, so no stored digit is used up. A
                // zero appears only from the first '0' placeholder on: 5 is "005" in "000" but "5"
                // in "##0".
                if (adjust < 0) {
                    ++adjust;
                    c = digPos <= firstDigit ? '0' : '\0';
                } else {
                    // Once the digits run out, zeros continue only through the last '0'
                    // placeholder: in "0.0#", 2 is "2.0" and 2.5 is "2.5".
                    c = hasDigit() ? number.digits[cur++] : digPos > lastDigit ? '0' : '\0';
                }
                if (c != '\0') {
                    out.push_back(c);
                    if (separatorAfter(digPos)) {
                        out += culture.numberGroupSeparator;
                    }
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) {
                    break;
                }
                // The separator needs a forced decimal or a digit left to write, so 3 in "0.##" is
                // "3" with no point behind it.
                if (lastDigit < 0 || (layout.decimalPos < layout.digitCount && hasDigit())) {
                    out += culture.numberDecimalSeparator;
                    decimalWritten = true;
                }
                break;
            case '%':
                out += culture.percentSymbol;
                break;
            // Commas had their effect in AnalyseSection and leave no text of their own.
            case ',':
                break;
            case '\'':
            case '"':
                while (src < format.size() && format[src] != ch) {
                    out.push_back(format[src++]);
                }
                if (src < format.size()) {
                    ++src;
                }
                break;
            case '\\':
                if (src < format.size()) {
                    out.push_back(format[src++]);
                }
                break;
            case 'E':
            case 'e': {
                // Reached for a plain letter and for a second exponent after the first has been
                // written. The sign and zeros are copied here so that the loop does not take them
                // for placeholders.
                if (!scientific) {
                    out.push_back(ch);
                    if (src < format.size() && (format[src] == '+' || format[src] == '-')) {
                        out.push_back(format[src++]);
                    }
                    while (src < format.size() && format[src] == '0') {
                        out.push_back(format[src++]);
                    }
                    break;
                }
                bool positiveSign = false;
                int minDigits = 0;
                if (src < format.size() && format[src] == '0') {
                    ++minDigits;
                } else if (src + 1 < format.size() && format[src] == '+' && format[src + 1] == '0') {
                    // Only "E+0" writes a plus; "E0" and "E-0" show a sign just for negative
                    // exponents.
                    positiveSign = true;
                } else if (!(src + 1 < format.size() && format[src] == '-' && format[src + 1] == '0')) {
                    out.push_back(ch);
                    break;
                }
                // The increment first passes the sign, or the one zero that was already counted
                // above.
                while (++src < format.size() && format[src] == '0') {
                    ++minDigits;
                }
                minDigits = std::min(minDigits, 10);
                // All integer placeholders are filled in scientific form, so they come off the
                // exponent: 1234 in "0.0E+0" has scale 4 and decimalPos 1, giving "1.2E+3".
                const int exponent = number.digits.empty() ? 0 : number.scale - layout.decimalPos;
                AppendExponent(out, culture, exponent, ch, minDigits, positiveSign);
                scientific = false;
                break;
            }
            default:
                if (format.substr(src - 1).starts_with(PerMille)) {
                    out += culture.perMilleSymbol;
                    src += PerMille.size() - 1;
                } else {
                    out.push_back(ch);
                }
                break;
        }
    }
    // Only the first section gets an automatic sign; the others write their own.
    if (number.negative && section == 0 && (number.scale != 0 || !out.empty())) {
        out.insert(0, culture.negativeSign);
    }
    return out;
}

// The standard formats once the digits are known.
std::string FormatStandard(DecimalDigits number, const StandardFormat& format, int maxDigits,
                           const CultureInfo& culture) {
    std::string out;
    // maxDigits means decimals for "F", "N" and "P", but significant digits for "E" and "G".
    // Callers pass "R" as "G".
    switch (format.letter) {
        case 'F':
        case 'N': {
            // Adding the scale turns decimals into a digit count: 0.015 is "15" with scale -1, so
            // two decimals keep 1 digit, and the 5 rounds it up to 0.02.
            RoundDigits(number, number.scale + maxDigits);
            std::string body;
            const bool grouped = format.letter == 'N';
            AppendFixed(body, number, maxDigits, grouped ? &culture.numberGroupSizes : nullptr,
                        culture.numberDecimalSeparator, grouped ? culture.numberGroupSeparator : std::string());
            // Tested after the rounding, which drops the sign of a value that became zero.
            if (!number.negative) {
                return body;
            }
            if (!grouped) {
                return culture.negativeSign + body;
            }
            AppendPattern(out, PatternAt({"(#)", "-#", "- #", "#-", "# -"}, culture.numberNegativePattern, 1), culture,
                          body);
            return out;
        }
        case 'E':
            RoundDigits(number, maxDigits);
            if (number.negative) {
                out += culture.negativeSign;
            }
            AppendScientific(out, number, maxDigits, culture, format.lower ? 'e' : 'E');
            return out;
        case 'P': {
            if (!number.digits.empty()) {
                // Multiplies by 100 without touching the digits: 0.256 goes from scale 0 to 2 and
                // reads 25.6. It must come before the rounding, since the decimals are those of
                // the percentage.
                number.scale += 2;
            }
            RoundDigits(number, number.scale + maxDigits);
            std::string body;
            AppendFixed(body, number, maxDigits, &culture.percentGroupSizes, culture.percentDecimalSeparator,
                        culture.percentGroupSeparator);
            if (number.negative) {
                AppendPattern(out,
                              PatternAt({"-# %", "-#%", "-%#", "%-#", "%#-", "#-%", "#%-", "-% #", "# %-", "% #-",
                                         "% -#", "#- %"},
                                        culture.percentNegativePattern, 0),
                              culture, body);
            } else {
                AppendPattern(out, PatternAt({"# %", "#%", "%#", "% #"}, culture.percentPositivePattern, 0), culture,
                              body);
            }
            return out;
        }
        default: // 'G'
            RoundDigits(number, maxDigits);
            if (number.negative) {
                out += culture.negativeSign;
            }
            AppendGeneral(out, number, maxDigits, culture, format.lower ? 'e' : 'E');
            return out;
    }
}

// The game's texts were designed on a runtime whose formats all start from the value rounded to 15 significant
// digits (7 for a float), then round that digit text half away from zero: 0.015 "N2" is "0.02" and 1.005 "F2" is
// "1.01", though the doubles lie just below the ties. Only "E" past 14 decimals and "G" past 15 digits (6 and 7
// for a float) start from 17 (9), and "R" takes the longer digits when the short ones do not read back.
template <class T> std::string FormatBinaryFloat(T value, std::string_view format, const CultureInfo& culture) {
    constexpr int shortDigits = Precision<T>::Short;
    constexpr int longDigits = Precision<T>::Long;
    // Infinities and NaN have no decimal digits to expand, so they leave before ExactDigits,
    // whatever the format says.
    if (std::isnan(value)) {
        return culture.nanSymbol;
    }
    if (std::isinf(value)) {
        return value > 0 ? culture.positiveInfinitySymbol : culture.negativeInfinitySymbol;
    }
    std::optional<StandardFormat> standard = ParseStandard(format);
    if (!standard) {
        return FormatCustom(SignificantDigits(value, shortDigits), format, culture);
    }
    const int precision = standard->precision;
    switch (standard->letter) {
        case 'R': {
            const StandardFormat general{'G', standard->lower, -1};
            // 0.1 reads back from 15 digits and stays "0.1"; the double sum of 0.1 and 0.2 does
            // not, and is written 0.30000000000000004. A precision after "R" has no effect.
            DecimalDigits number = SignificantDigits(value, shortDigits);
            if (ReadsBackAs(number, value)) {
                return FormatStandard(std::move(number), general, shortDigits, culture);
            }
            return FormatStandard(SignificantDigits(value, longDigits), general, longDigits, culture);
        }
        case 'G': {
            // An absent or zero precision means all the digits of the source. Above 15 for a
            // double the source has 17 digits, so "G20" still shows no more than those.
            const int source = precision > shortDigits ? longDigits : shortDigits;
            return FormatStandard(SignificantDigits(value, source), *standard, precision <= 0 ? source : precision,
                                  culture);
        }
        case 'E': {
            // The precision counts decimals, and the one added is the digit before the point:
            // "E14" needs 15 digits and keeps the short source for a double, while "E15" needs 16
            // and takes the long one.
            const int digits = (precision < 0 ? 6 : precision) + 1;
            const int source = digits > shortDigits ? longDigits : shortDigits;
            return FormatStandard(SignificantDigits(value, source), *standard, digits, culture);
        }
        case 'F':
        case 'N': {
            const int digits = precision < 0 ? culture.numberDecimalDigits : precision;
            // Decimals past the source digits are zeros: the double 0.1 in "F20" is a 1 followed
            // by nineteen zeros.
            return FormatStandard(SignificantDigits(value, shortDigits), *standard, digits, culture);
        }
        case 'P': {
            const int digits = precision < 0 ? culture.percentDecimalDigits : precision;
            return FormatStandard(SignificantDigits(value, shortDigits), *standard, digits, culture);
        }
        default:
            Log::Warning("Format: \"{}\" is not a format for a floating-point number", format);
            // The empty format parses as "G", so this call goes no deeper.
            return FormatBinaryFloat(value, {}, culture);
    }
}

} // namespace

std::string NumberFormatter::Format(double value, std::string_view format, const CultureInfo& culture) {
    return FormatBinaryFloat(value, format, culture);
}

// Kept apart from the double overload so that T stays float: as a double, 0.1f would show 15
// digits, 0.100000001490116, instead of "0.1".
std::string NumberFormatter::Format(float value, std::string_view format, const CultureInfo& culture) {
    return FormatBinaryFloat(value, format, culture);
}

// "D" works from the magnitude and "X" from the raw bits. The other formats use IntegerDigits,
// which holds the integer exactly, without the first rounding to 15 or 7 digits that
// floating-point values get.
std::string NumberFormatter::FormatInteger(bool negative, uint64_t magnitude, uint64_t bits, int byteWidth,
                                           std::string_view format, const CultureInfo& culture) {
    std::optional<StandardFormat> standard = ParseStandard(format);
    if (!standard) {
        return FormatCustom(IntegerDigits(negative, magnitude), format, culture);
    }
    const int precision = standard->precision;
    switch (standard->letter) {
        case 'D': {
            const std::string digits = std::to_string(magnitude);
            std::string out = negative && magnitude != 0 ? culture.negativeSign : std::string();
            // The precision counts digits and not the sign: -5 in "D3" is "-005".
            out.append(static_cast<size_t>(std::max(0, precision - static_cast<int>(digits.size()))), '0');
            return out + digits;
        }
        case 'X': {
            // A negative narrow value arrives widened to 64 bits, so the upper ones are masked
            // off: -1 held in one byte is "FF". Eight bytes skip this, since a shift by 64 is
            // undefined.
            if (byteWidth < 8) {
                bits &= (uint64_t{1} << (byteWidth * 8)) - 1;
            }
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
            std::string digits(buffer, result.ptr);
            // std::to_chars writes hexadecimal letters in lower case, so the upper-case form needs
            // a pass of its own.
            if (!standard->lower) {
                std::transform(digits.begin(), digits.end(), digits.begin(),
                               [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
            }
            return std::string(static_cast<size_t>(std::max(0, precision - static_cast<int>(digits.size()))), '0') +
                   digits;
        }
        case 'R':
        case 'G': {
            DecimalDigits number = IntegerDigits(negative, magnitude);
            if (standard->letter == 'R' || precision <= 0) {
                // The scale counts the zeros that were trimmed, so 1200, held as "12" with scale
                // 4, gets a limit of 4 and is written in full. A given precision can shorten it:
                // 1234 in "G2" is "1.2E+03".
                const int maxDigits = std::max(static_cast<int>(number.digits.size()), number.scale);
                return FormatStandard(std::move(number), {'G', standard->lower, -1}, std::max(maxDigits, 1), culture);
            }
            return FormatStandard(std::move(number), *standard, precision, culture);
        }
        case 'E':
            return FormatStandard(IntegerDigits(negative, magnitude), *standard, (precision < 0 ? 6 : precision) + 1,
                                  culture);
        case 'F':
        case 'N':
            return FormatStandard(IntegerDigits(negative, magnitude), *standard,
                                  precision < 0 ? culture.numberDecimalDigits : precision, culture);
        case 'P':
            return FormatStandard(IntegerDigits(negative, magnitude), *standard,
                                  precision < 0 ? culture.percentDecimalDigits : precision, culture);
        default:
            Log::Warning("Format: \"{}\" is not a format for an integer", format);
            // Ends after one more call, because the empty format is read as "G".
            return FormatInteger(negative, magnitude, bits, byteWidth, {}, culture);
    }
}

} // namespace engine
