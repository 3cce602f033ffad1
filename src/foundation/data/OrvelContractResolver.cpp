#include "foundation/data/OrvelContractResolver.h"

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

} // namespace Table
