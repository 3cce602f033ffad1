#pragma once

#include "engine/core/Math.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Utils {

// Number, percentage, time, date and colour texts for the player, in the current culture unless said otherwise.
class StringUtil {
public:
    StringUtil() = delete;

    // The text with every "(Clone)" removed.
    static std::string RemoveCloneText(std::string_view text);
    // Group separators, no decimals: "{0:#,0}". The flag changes nothing.
    static std::string FormatFiat(std::int64_t number, bool flag = false);
    // number x 100 with up to two decimals and a "%": "#,##0.##%". With sign, positive values get "+", negative
    // ones "-", and zero is written "0". Floats are formatted as floats (seven significant digits).
    static std::string FormatPercentage(double number, bool withSign);
    static std::string FormatPercentage(float number, bool withSign);
    // #RRGGBB, #RRGGBBAA or a colour name; anything else logs "<text> is not a hexCode" and gives all zeros.
    static engine::Color ToColor(std::string_view hexCode);
    // "<color=" + code + ">" + text + "</color>".
    static std::string ToStringColor(std::string_view text, std::string_view colorCode);
    // The stored date form "yyyy-MM-dd HH:mm:ss", in the invariant culture so a save survives a language change.
    static std::string ToDateTimeString(const engine::DateTime& date);
    // None, with a log line, for a text of another form.
    static std::optional<engine::DateTime> ToDateTime(std::string_view text);
    // Under an hour "mmM ssS", under a day "hhH mmM", else "ddD hhH" (days at least two digits).
    static std::string FormatTime(engine::TimeSpan span);
    // From a whole day on "ddD hhH mmM", below "hhH mmM ssS". (Exactly 24 hours is "01D 00H 00M": with the day
    // form only above a day it read "00H 00M 00S", a day shown as nothing.)
    static std::string FormatFullTime(engine::TimeSpan span);
};

} // namespace Utils
