#pragma once

#include <stdexcept>

namespace Table {

// Bad table content: a missing file, malformed JSON, a value that does not fit its member, a duplicate id. It stops
// loading at that table; TableContainer::Initialize catches it, logs it and answers false.
class TableLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Table
