/*
 * Reads the system's wall clock, cuts it to whole microseconds and adds them as ticks to the Unix
 * epoch; local time is that same reading converted through the process zone.
 */
#include "engine/time/SystemClock.h"

#include <chrono>

namespace engine {

DateTime SystemClock::UtcNow() const {
    const auto sinceEpoch = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now())
                                .time_since_epoch()
                                .count();
    constexpr int64_t ticksPerMicrosecond = 10;
    return DateTime::UnixEpoch().AddTicks(static_cast<int64_t>(sinceEpoch) * ticksPerMicrosecond);
}

DateTime SystemClock::Now() const {
    return UtcNow().ToLocalTime();
}

} // namespace engine
