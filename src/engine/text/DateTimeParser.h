#pragma once

#include <optional>
#include <string_view>

namespace engine {

class DateTime;
struct CultureInfo;

// Text to date with the same specifiers that DateTimeFormatter writes. Format is the public entry point.
// Parsed dates are of kind Unspecified. A pattern without date fields takes today's date from Clock, one without a
// year takes this year. Time-zone specifiers (z, K) are not read.
class DateTimeParser {
public:
    // The whole text must match the format: "MM" wants two digits, "M" one or two, names match ignoring ASCII case.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format,
                                              const CultureInfo& culture);
    // The forms people and older saves write: ISO "yyyy-MM-dd[( |T)HH:mm[:ss[.fffffff]]]" and the culture's
    // general, short and long forms, with one or two digits for any field but the year, the AM/PM designator
    // optional (24-hour text reads too), and runs of spaces matching one.
    static std::optional<DateTime> Parse(std::string_view text, const CultureInfo& culture);
};

} // namespace engine
