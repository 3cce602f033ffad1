#pragma once

#include "engine/text/CultureInfo.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// One argument of a composite format: text, a number, a date or a span, formatted by the item's format part.
class FormatArg {
public:
    FormatArg(std::string text) : held(std::move(text)) {}
    FormatArg(std::string_view text) : held(std::string(text)) {}
    FormatArg(const char* text) : held(std::string(text)) {}
    FormatArg(double number) : held(number) {}
    FormatArg(float number) : held(number) {}
    FormatArg(bool flag) : held(flag) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) FormatArg(T number) {
        if constexpr (std::is_signed_v<T>) {
            held = static_cast<int64_t>(number);
        } else {
            held = static_cast<uint64_t>(number);
        }
    }
    FormatArg(const DateTime& date) : held(date) {}
    FormatArg(TimeSpan span) : held(span) {}

    // Text ignores the format, as the platform's strings do.
    std::string ToString(std::string_view format, const CultureInfo& culture) const;

private:
    std::variant<std::string, double, float, bool, int64_t, uint64_t, DateTime, TimeSpan> held;
};

// Culture-aware text for numbers and dates, in the platform's format strings (see NumberFormatter,
// DateTimeFormatter). Every function takes the culture to use, defaulting to the current one; stored text passes
// CultureInfo::Invariant(). Bad format strings write a warning and fall back to the default form; failed parses
// return nullopt without a log line, since a failed parse is often the expected answer.
class Format {
public:
    // Doubles: no format (or "G") is the 15-significant-digit text; "R" is the text that reads back to the same
    // double (15 digits when they do, else 17).
    static std::string ToString(double value, std::string_view format = {},
                                const CultureInfo& culture = CultureInfo::Current());
    // Floats: no format is the 7-significant-digit text; "R" reads back to the same float (7 digits, else 9).
    static std::string ToString(float value, std::string_view format = {},
                                const CultureInfo& culture = CultureInfo::Current());
    template <std::integral T>
    requires(!std::same_as<T, bool>) static std::string
        ToString(T value, std::string_view format = {}, const CultureInfo& culture = CultureInfo::Current()) {
        if constexpr (std::is_signed_v<T>) {
            const auto wide = static_cast<int64_t>(value);
            const uint64_t magnitude = wide < 0 ? static_cast<uint64_t>(-(wide + 1)) + 1 : static_cast<uint64_t>(wide);
            return FormatInteger(wide < 0, magnitude, static_cast<uint64_t>(wide), sizeof(T), format, culture);
        } else {
            return FormatInteger(false, value, value, sizeof(T), format, culture);
        }
    }
    // No format is the general form "G": the culture's short date and long time.
    static std::string ToString(const DateTime& value, std::string_view format = {},
                                const CultureInfo& culture = CultureInfo::Current());
    // No format is the constant form "c": [-][d.]hh:mm:ss[.fffffff].
    static std::string ToString(const TimeSpan& value, std::string_view format = {},
                                const CultureInfo& culture = CultureInfo::Current());

    static std::optional<double> TryParseDouble(std::string_view text,
                                                const CultureInfo& culture = CultureInfo::Current());
    static std::optional<float> TryParseFloat(std::string_view text,
                                              const CultureInfo& culture = CultureInfo::Current());
    static std::optional<int> TryParseInt(std::string_view text, const CultureInfo& culture = CultureInfo::Current());
    static std::optional<int64_t> TryParseInt64(std::string_view text,
                                                const CultureInfo& culture = CultureInfo::Current());
    // ISO "yyyy-MM-dd HH:mm:ss" and the culture's general, short and long forms.
    static std::optional<DateTime> TryParseDateTime(std::string_view text,
                                                    const CultureInfo& culture = CultureInfo::Current());
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format,
                                                 const CultureInfo& culture = CultureInfo::Current());

    // "{0}", "{1,5}" (right-aligned in 5), "{0,-5}" (left-aligned), "{{" and "}}" for braces. A bad index or a
    // malformed item writes a warning and returns the format text unchanged.
    static std::string FormatComposite(std::string_view format, const std::vector<std::string>& args);
    // The same with typed arguments, whose items may carry a format: "{0:#,0}", "{0:mm}", "{1:yyyy-MM-dd}".
    static std::string FormatValues(std::string_view format, const std::vector<FormatArg>& args,
                                    const CultureInfo& culture = CultureInfo::Current());

private:
    static std::string FormatInteger(bool negative, uint64_t magnitude, uint64_t bits, int byteWidth,
                                     std::string_view format, const CultureInfo& culture);
};

} // namespace engine
