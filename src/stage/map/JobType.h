#pragma once

#include "foundation/util/JobType.h"

#include <type_traits>

// Layouts name an employee's jobs in its customKey ("Make", "CashDesk, Serve"); these combine and test the flags.
// The enum itself is the player services' one, so a file may read uniforms and employees together.

constexpr JobType operator|(JobType a, JobType b) {
    using U = std::underlying_type_t<JobType>;
    return static_cast<JobType>(static_cast<U>(a) | static_cast<U>(b));
}

constexpr JobType operator&(JobType a, JobType b) {
    using U = std::underlying_type_t<JobType>;
    return static_cast<JobType>(static_cast<U>(a) & static_cast<U>(b));
}
