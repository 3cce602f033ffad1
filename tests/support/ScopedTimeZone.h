#pragma once

#include <optional>
#include <string>

namespace testing_support {

// Sets the process time zone (TZ, a POSIX rule such as "KST-9" needs no zone files) for one test and puts the
// previous one back afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous;
};

} // namespace testing_support
