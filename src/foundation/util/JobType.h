#pragma once

#include "engine/core/EnumTraits.h"

// Kinds of work, as flags: a job has one kind; an employee's flags say what it may do (None: any job). Each kind
// but None has its own uniform. The names enter constants, sprite paths and saves: never rename or renumber.
enum class JobType { None = 0, CashDesk = 1, Serve = 2, Make = 4 };
TINDLEBY_FLAGS(JobType, None, CashDesk, Serve, Make)
