/*
 * Builds the texts shown to the player for numbers, percentages, times and colours, and the date
 * text kept in saves. Numbers, dates and times go through engine::Format with patterns held here,
 * so a change of look is a change of pattern. The methods share no mutable state and need no order
 * of calls; the two date methods are a pair, one reading what the other writes.
 */
#include "foundation/util/StringUtil.h"

#include "engine/core/Log.h"
#include "engine/text/CultureInfo.h"
#include "engine/text/Format.h"
#include "engine/ui/RichText.h"

namespace Utils {
namespace {

constexpr std::string_view CloneText = "(Clone)";
constexpr const char* PercentFormat = "#,##0.##%";
constexpr const char* SignedPercentFormat = "+#,##0.##%;-#,##0.##%;0";
// Writer and reader share this form, so changing it makes dates already stored unreadable.
// Fractions of a second are not kept.
constexpr const char* StoredDateFormat = "yyyy-MM-dd HH:mm:ss";

constexpr double SecondsPerHour = 3600;
constexpr double SecondsPerDay = 86400;

} // namespace

std::string StringUtil::RemoveCloneText(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const std::size_t found = text.find(CloneText);
        // Without a match found is npos, and substr then takes the whole rest, so the tail is
        // added before the break.
        result.append(text.substr(0, found));
        if (found == std::string_view::npos) {
            break;
        }
        text.remove_prefix(found + CloneText.size());
    }
    return result;
}

std::string StringUtil::FormatFiat(std::int64_t number, bool flag) {
    (void)flag;
    return engine::Format::ToString(number, "#,0");
}

std::string StringUtil::FormatPercentage(double number, bool withSign) {
    return engine::Format::ToString(number, withSign ? SignedPercentFormat : PercentFormat);
}

std::string StringUtil::FormatPercentage(float number, bool withSign) {
    return engine::Format::ToString(number, withSign ? SignedPercentFormat : PercentFormat);
}

engine::Color StringUtil::ToColor(std::string_view hexCode) {
    if (std::optional<engine::Color> color = engine::RichText::ParseColor(hexCode)) {
        return *color;
    }
    engine::Log::Error("{} is not a hexCode", hexCode);
    return engine::Color{0, 0, 0, 0};
}

std::string StringUtil::ToStringColor(std::string_view text, std::string_view colorCode) {
    std::string result = "<color=";
    result.append(colorCode).append(">").append(text).append("</color>");
    return result;
}

std::string StringUtil::ToDateTimeString(const engine::DateTime& date) {
    return engine::Format::ToString(date, StoredDateFormat, engine::CultureInfo::Invariant());
}

std::optional<engine::DateTime> StringUtil::ToDateTime(std::string_view text) {
    std::optional<engine::DateTime> date =
        engine::Format::TryParseExact(text, StoredDateFormat, engine::CultureInfo::Invariant());
    if (!date) {
        engine::Log::Error("StringUtil: '{}' is not a date of the form {}", text, StoredDateFormat);
    }
    return date;
}

std::string StringUtil::FormatTime(engine::TimeSpan span) {
    const double seconds = span.TotalSeconds();
    // Two neighbouring units show and smaller ones drop out: 3725 seconds gives "01H 02M", 90000
    // gives "01D 01H".
    const char* format = seconds < SecondsPerHour  ? "{0:mm}M {0:ss}S"
                         : seconds < SecondsPerDay ? "{0:hh}H {0:mm}M"
                                                   : "{0:dd}D {0:hh}H";
    return engine::Format::FormatValues(format, {span});
}

std::string StringUtil::FormatFullTime(engine::TimeSpan span) {
    // 3725 seconds gives "01H 02M 05S"; from a day on the seconds drop out.
    const char* format = span.TotalSeconds() >= SecondsPerDay ? "{0:dd}D {0:hh}H {0:mm}M" : "{0:hh}H {0:mm}M {0:ss}S";
    return engine::Format::FormatValues(format, {span});
}

} // namespace Utils
