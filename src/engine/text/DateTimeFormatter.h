#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime;
class TimeSpan;
struct CultureInfo;

// Date and time-span text with the platform's format strings. Format is the public entry point.
//
// Dates: a one-letter format is a standard one (d D t T f F g G M Y s u o r); anything longer is custom, built from
// yyyy yy y MMMM MMM MM M dddd ddd dd d HH H hh h mm m ss s f..fffffff F..FFFFFFF tt t K zzz zz z g, ':' (the
// culture's time separator), '/' (its date separator), quoted literals, '\' escapes and '%' for a lone specifier.
// Spans: "c" (or none), "g", "G", or custom with d..dddddddd hh h mm m ss s f/F and literals; custom span formats
// write no sign.
class DateTimeFormatter {
public:
    static std::string Format(const DateTime& value, std::string_view format, const CultureInfo& culture);
    static std::string Format(const TimeSpan& value, std::string_view format, const CultureInfo& culture);

    // The custom pattern of a one-letter standard date format, and whether it is written in the invariant culture;
    // nullopt for a letter that is not one.
    struct Standard {
        std::string pattern;
        bool invariant;
    };
    static std::optional<Standard> ExpandStandard(char letter, const CultureInfo& culture);
};

} // namespace engine
