/*
 * Gathers formatting and parsing behind Format and fills composite strings such as "{0,8:N2}". The
 * ToString and TryParse functions pass their work to the number and date classes. FormatComposite
 * wraps plain strings as FormatArg values and calls FormatValues, which scans the format once,
 * turns each item's argument into text through FormatArg::ToString and pads it. A malformed format
 * does not throw here: it is logged and returned unfilled.
 */
#include "engine/text/Format.h"

#include "engine/core/Log.h"
#include "engine/text/DateTimeFormatter.h"
#include "engine/text/DateTimeParser.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/NumberParser.h"

#include <climits>

namespace engine {
namespace {

// Items wider than this are surely a typo; the platform refuses them too.
constexpr int MaxAlignment = 1'000'000;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é" stored as two bytes
// counts as one. A combining mark still counts separately.
size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Strings and bools ignore both format and culture; other held types go to the Format::ToString
// overload for their type. Without its own branch a bool would be passed on like a number.
std::string FormatArg::ToString(std::string_view format, const CultureInfo& culture) const {
    return std::visit(
        [&](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return value;
            } else if constexpr (std::is_same_v<T, bool>) {
                return value ? "True" : "False";
            } else {
                return Format::ToString(value, format, culture);
            }
        },
        held);
}

std::string Format::ToString(double value, std::string_view format, const CultureInfo& culture) {
    return NumberFormatter::Format(value, format, culture);
}

std::string Format::ToString(float value, std::string_view format, const CultureInfo& culture) {
    return NumberFormatter::Format(value, format, culture);
}

// The sign travels apart from the magnitude, so INT64_MIN can be passed although its magnitude,
// 9223372036854775808, does not fit in int64_t.
std::string Format::FormatInteger(bool negative, uint64_t magnitude, uint64_t bits, int byteWidth,
                                  std::string_view format, const CultureInfo& culture) {
    return NumberFormatter::FormatInteger(negative, magnitude, bits, byteWidth, format, culture);
}

std::string Format::ToString(const DateTime& value, std::string_view format, const CultureInfo& culture) {
    return DateTimeFormatter::Format(value, format, culture);
}

std::string Format::ToString(const TimeSpan& value, std::string_view format, const CultureInfo& culture) {
    return DateTimeFormatter::Format(value, format, culture);
}

std::optional<double> Format::TryParseDouble(std::string_view text, const CultureInfo& culture) {
    return NumberParser::ParseDouble(text, culture);
}

std::optional<float> Format::TryParseFloat(std::string_view text, const CultureInfo& culture) {
    return NumberParser::ParseFloat(text, culture);
}

std::optional<int> Format::TryParseInt(std::string_view text, const CultureInfo& culture) {
    // These bounds are what the narrowing cast below relies on; wider ones would let it change the
    // value.
    const std::optional<int64_t> value = NumberParser::ParseInteger(text, culture, INT_MIN, INT_MAX);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

std::optional<int64_t> Format::TryParseInt64(std::string_view text, const CultureInfo& culture) {
    return NumberParser::ParseInteger(text, culture, INT64_MIN, INT64_MAX);
}

std::optional<DateTime> Format::TryParseDateTime(std::string_view text, const CultureInfo& culture) {
    return DateTimeParser::Parse(text, culture);
}

std::optional<DateTime> Format::TryParseExact(std::string_view text, std::string_view format,
                                              const CultureInfo& culture) {
    return DateTimeParser::ParseExact(text, format, culture);
}

// The arguments are already text, so an item's format has no effect: "{0:N2}" with "3" gives "3".
// Alignment still applies.
std::string Format::FormatComposite(std::string_view format, const std::vector<std::string>& args) {
    std::vector<FormatArg> values(args.begin(), args.end());
    return FormatValues(format, values, CultureInfo::Current());
}

// Doubled braces are checked before items, so "{{{0}}}" with "x" gives "{x}": the first pair
// writes a brace, the item follows, and the last pair writes the other.
std::string Format::FormatValues(std::string_view format, const std::vector<FormatArg>& args,
                                 const CultureInfo& culture) {
    // Returns the whole format and drops the output built so far, so callers do not get a
    // half-filled string.
    auto fail = [&](std::string_view why, size_t at) {
        Log::Warning("Format: {} at {} in \"{}\"", why, at, format);
        return std::string(format);
    };
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return fail("a lone '}'", i);
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        const size_t itemStart = i;
        size_t p = i + 1;
        // The index must follow the brace directly; spaces are accepted only after it.
        if (p >= format.size() || !IsDigit(format[p])) {
            return fail("a format item without an index", itemStart);
        }
        size_t index = 0;
        while (p < format.size() && IsDigit(format[p])) {
            // Capping at each digit keeps a long index from overflowing. A capped index is then
            // normally refused by the range check further down, and the log shows 1000000 instead
            // of the number written.
            index = std::min<size_t>(index * 10 + static_cast<size_t>(format[p] - '0'), MaxAlignment);
            ++p;
        }
        // Used after the index, after the comma and after the alignment, so "{0 , -5 :N2}" is
        // accepted. Spaces after the colon belong to the item format.
        auto skipSpaces = [&] {
            while (p < format.size() && format[p] == ' ') {
                ++p;
            }
        };
        skipSpaces();
        int alignment = 0;
        if (p < format.size() && format[p] == ',') {
            ++p;
            skipSpaces();
            bool left = false;
            if (p < format.size() && format[p] == '-') {
                left = true;
                ++p;
            }
            if (p >= format.size() || !IsDigit(format[p])) {
                return fail("an alignment without digits", itemStart);
            }
            while (p < format.size() && IsDigit(format[p])) {
                alignment = alignment * 10 + (format[p] - '0');
                // Checked after each digit, so the value is at most 999999 before the next
                // multiplication and cannot overflow. 999999 is also the widest alignment
                // accepted.
                if (alignment >= MaxAlignment) {
                    return fail("an alignment too wide", itemStart);
                }
                ++p;
            }
            alignment = left ? -alignment : alignment;
            skipSpaces();
        }
        std::string_view itemFormat;
        if (p < format.size() && format[p] == ':') {
            const size_t formatStart = ++p;
            // Stopping at '{' as well makes a brace inside an item format an error, reported as an
            // unclosed item.
            while (p < format.size() && format[p] != '}' && format[p] != '{') {
                ++p;
            }
            itemFormat = format.substr(formatStart, p - formatStart);
        }
        if (p >= format.size() || format[p] != '}') {
            return fail("an unclosed format item", itemStart);
        }
        // Comes after the syntax checks, so a malformed item is reported as such even when its
        // index is out of range too.
        if (index >= args.size()) {
            return fail(fmt::format("index {} with {} argument(s)", index, args.size()), itemStart);
        }
        const std::string text = args[index].ToString(itemFormat, culture);
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        const size_t length = CodePointCount(text);
        // The comparison keeps the unsigned subtraction from wrapping. Text longer than the width
        // is written whole, not cut.
        const size_t padding = width > length ? width - length : 0;
        // A positive alignment pads before the text and a negative one after it: "ab" becomes "
        // ab" with 5 and "ab   " with -5.
        if (alignment > 0) {
            out.append(padding, ' ');
        }
        out += text;
        if (alignment < 0) {
            out.append(padding, ' ');
        }
        i = p + 1;
    }
    return out;
}

} // namespace engine
