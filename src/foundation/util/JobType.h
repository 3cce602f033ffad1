#pragma once

#include "engine/core/EnumTraits.h"

#include <string>
#include <type_traits>

// Kinds of work, as flags: a job has one kind; an employee's flags say what it may do (None: any job). Each kind
// but None has its own uniform. The names enter constants, sprite paths and saves: never rename or renumber.
enum class JobType { None = 0, CashDesk = 1, Serve = 2, Make = 4 };
TINDLEBY_FLAGS(JobType, None, CashDesk, Serve, Make)

// Every flag of `flags` is also in `set`; None is in every set.
constexpr bool HasAllFlags(JobType set, JobType flags) {
    using U = std::underlying_type_t<JobType>;
    return (static_cast<U>(set) & static_cast<U>(flags)) == static_cast<U>(flags);
}

// The flags' names as a flags enum writes itself: "None", "Make", or the set flags in value order joined by ", "
// ("CashDesk, Serve"). Bits without a name are left out.
std::string JobTypeName(JobType type);
