#include "foundation/data/OrvelContractResolver.h"

#include "engine/text/CultureInfo.h"
#include "engine/text/Format.h"

#include <optional>
#include <string>

namespace Table {

engine::ReadOptions OrvelContractResolver::Options() {
    engine::ReadOptions options;
    options.caseInsensitiveNames = true;
    options.enumsAcceptNames = true;
    options.enumsAcceptNumbers = true;
    // Enumeration names are code names: "addNewEmployee" is a typo to report, not a spelling to accept.
    options.enumNamesIgnoreCase = false;
    options.nullMeansMissing = true;
    return options;
}

bool OrvelContractResolver::OADateConverter::Read(const nlohmann::json& in, engine::DateTime& out,
                                                  engine::ReadContext& context) {
    std::optional<double> days;
    if (in.is_number()) {
        days = in.get<double>();
    } else if (in.is_string()) {
        days = engine::Format::TryParseDouble(in.get_ref<const std::string&>(), engine::CultureInfo::Invariant());
    } else {
        return context.Fail(std::string("expected an OLE Automation date number, got ") + in.type_name());
    }
    const std::optional<engine::DateTime> date = days ? engine::DateTime::TryFromOADate(*days) : std::nullopt;
    if (!date) {
        return context.Fail(in.dump() + " is not an OLE Automation date");
    }
    // Compared with the device's local clock: marked local, a later ToLocalTime leaves it as written.
    out = engine::DateTime::SpecifyKind(*date, engine::DateTimeKind::Local);
    return true;
}

} // namespace Table
