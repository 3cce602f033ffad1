// The coin-text parser on any text, in the invariant culture the store uses and in a culture with a decimal comma.
// An amount it reads is finite, and the text the game writes for that amount reads back to nearly the same amount
// (a text keeps three to five significant digits), so a saved balance never turns into another one.

#include "engine/text/CultureInfo.h"
#include "foundation/util/DataUtil.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

void CheckCulture(std::string_view text, const engine::CultureInfo& culture) {
    const std::optional<double> value = Utils::DataUtil::TryToCoinValue(text, culture);
    const double plain = Utils::DataUtil::ToCoinValue(text, culture);
    fuzz_support::Check(std::isfinite(plain), "ToCoinValue gave an amount that is not finite");
    if (!value) {
        fuzz_support::Check(plain == 0.0, "ToCoinValue of a text that is no amount is not 0");
        return;
    }
    fuzz_support::Check(std::isfinite(*value), "TryToCoinValue gave an amount that is not finite");
    fuzz_support::Check(plain == *value, "ToCoinValue and TryToCoinValue disagree");
    const std::string written = Utils::DataUtil::ToCoinString(*value, culture);
    const std::optional<double> back = Utils::DataUtil::TryToCoinValue(written, culture);
    fuzz_support::Check(back.has_value(), "the text written for an amount does not read back");
    // Below 1000 the whole coins are kept; above, two decimals of a mantissa of at least 1, so half a percent at
    // worst is lost (1.005a is written 1.01a); amounts between -1 and 1 are written "0".
    const double allowed = std::fmax(1.0, std::fabs(*value) * 0.01);
    fuzz_support::Check(std::fabs(*back - *value) <= allowed, "the text written for an amount reads back another");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz_support::AsText(data, size);
    CheckCulture(text, engine::CultureInfo::Invariant());
    static const std::optional<engine::CultureInfo> comma = engine::CultureInfo::Get("de-DE");
    fuzz_support::Check(comma.has_value(), "the de-DE culture is missing");
    CheckCulture(text, *comma);
    return 0;
}
