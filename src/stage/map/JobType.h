#pragma once

#include "engine/core/EnumTraits.h"

#include <type_traits>

// Kinds of job, and what an employee may do. None on an employee means any job. Layouts name them in an
// employee's customKey ("Make", "CashDesk, Serve").
enum class JobType { None = 0, CashDesk = 1, Serve = 2, Make = 4 };
TINDLEBY_FLAGS(JobType, None, CashDesk, Serve, Make)

constexpr JobType operator|(JobType a, JobType b) {
    using U = std::underlying_type_t<JobType>;
    return static_cast<JobType>(static_cast<U>(a) | static_cast<U>(b));
}

constexpr JobType operator&(JobType a, JobType b) {
    using U = std::underlying_type_t<JobType>;
    return static_cast<JobType>(static_cast<U>(a) & static_cast<U>(b));
}
