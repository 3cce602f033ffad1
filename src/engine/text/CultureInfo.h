#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a language and region changes in number and date text. Plain data: tests build their own variants.
// Patterns use the custom date specifiers of Format (yyyy, MM, dd, HH, mm, ss, tt, ...). The named cultures carry
// the data of the runtime the game's texts were designed on, not the newer data of today's libraries: "5 %" in
// en-US, a no-break space grouping French digits, "yyyy-MM-dd" for a Korean short date.
struct CultureInfo {
    std::string name;

    std::string numberDecimalSeparator = ".";
    std::string numberGroupSeparator = ",";
    // Digits per group from the decimal point leftwards; the last size repeats, a trailing 0 stops grouping.
    std::vector<int> numberGroupSizes = {3};
    int numberDecimalDigits = 2;
    // 0 "(n)", 1 "-n", 2 "- n", 3 "n-", 4 "n -".
    int numberNegativePattern = 1;
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";

    std::string percentSymbol = "%";
    std::string perMilleSymbol = "\u2030";
    std::string percentDecimalSeparator = ".";
    std::string percentGroupSeparator = ",";
    std::vector<int> percentGroupSizes = {3};
    int percentDecimalDigits = 2;
    // 0 "n %", 1 "n%", 2 "%n", 3 "% n".
    int percentPositivePattern = 0;
    // 0 "-n %", 1 "-n%", 2 "-%n", 3 "%-n", 4 "%n-", 5 "n-%", 6 "n%-", 7 "-% n", 8 "n %-", 9 "% n-", 10 "% -n",
    // 11 "n- %".
    int percentNegativePattern = 0;

    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string shortDatePattern = "MM/dd/yyyy";
    std::string longDatePattern = "dddd, dd MMMM yyyy";
    std::string shortTimePattern = "HH:mm";
    std::string longTimePattern = "HH:mm:ss";
    std::string monthDayPattern = "MMMM dd";
    std::string yearMonthPattern = "yyyy MMMM";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    // Sunday first.
    std::array<std::string, 7> dayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    std::array<std::string, 7> abbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 12> monthNames = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
    std::array<std::string, 12> abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

    // The culture-independent one: stored text is always written and read with it.
    static const CultureInfo& Invariant();
    // "" (the invariant culture), "en-US", "de-DE", "fr-FR", "ko-KR"; the name is matched ignoring ASCII case.
    static std::optional<CultureInfo> Get(std::string_view name);

    // The process-wide culture that text for the player uses; Invariant until set. Main thread only.
    static const CultureInfo& Current();
    static void SetCurrent(const CultureInfo& culture);
};

} // namespace engine
