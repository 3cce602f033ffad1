/*
 * Swaps TZ and calls tzset each time so the C library picks it up; a TZ that was unset is unset
 * again, not emptied.
 */
#include "support/ScopedTimeZone.h"

#include <cstdlib>
#include <ctime>

namespace testing_support {

ScopedTimeZone::ScopedTimeZone(const std::string& zone) {
    if (const char* current = std::getenv("TZ")) {
        previous = current;
    }
    setenv("TZ", zone.c_str(), 1);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    if (previous) {
        setenv("TZ", previous->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace testing_support
