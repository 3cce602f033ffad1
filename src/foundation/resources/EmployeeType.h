#pragma once

#include "engine/core/EnumTraits.h"

// Kinds of employee template; the name enters the path "Prefabs/Employee/NormalEmployee".
enum class EmployeeType { Normal = 0 };
TINDLEBY_ENUM(EmployeeType, Normal)
