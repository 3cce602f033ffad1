#pragma once

#include "engine/Reflection.h"

namespace Table {

// How table JSON binds to row members. Member names match exactly first, then ignoring letter case; derived members
// are declared read-only in the row's field list and so never bind; enumerations take a member name or a number;
// a null cell keeps the member's empty value.
class OrvelContractResolver {
public:
    static engine::ReadOptions Options();
};

} // namespace Table
