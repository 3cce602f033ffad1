#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>

namespace engine {

// How deeply arrays and objects nest in a parsed value: 0 for a scalar, 1 for [1, 2], 2 for [[1]]. Counted without
// recursion, and it stops counting past `limit` (answering limit + 1), so a hostile value nested a million deep
// costs no more than one nested just too deep.
//
// Parsing is iterative, but copying, printing and reading a value into fields recurse once per level: a value
// from outside (a server reply, a content file) is checked with this before any of that, or a deep enough one
// overflows the stack.
std::size_t JsonNestingDepth(const nlohmann::json& value, std::size_t limit);

} // namespace engine
