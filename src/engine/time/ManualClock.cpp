/*
 * Only the UTC time is stored, and local time is derived from it with the offset, so changing the
 * offset moves Now() but not UtcNow().
 */
#include "engine/time/ManualClock.h"

#include "engine/time/SystemClock.h"

namespace engine {
namespace {

// Uses the zone's offset at the real present, even when a clock starts at a date in another
// season.
TimeSpan CurrentZoneOffset() {
    return SystemClock().UtcNow().LocalUtcOffset();
}

} // namespace

ManualClock::ManualClock() : utcNow(SystemClock().UtcNow()), localOffset(CurrentZoneOffset()) {}

ManualClock::ManualClock(const DateTime& start) : localOffset(CurrentZoneOffset()) {
    if (start.Kind() == DateTimeKind::Utc) {
        SetUtcNow(start);
    } else {
        SetLocalNow(start);
    }
}

// The offset must be set before the body runs, since SetLocalNow subtracts it: 09:00 at +2 hours
// is stored as 07:00 UTC.
ManualClock::ManualClock(const DateTime& start, TimeSpan offset) : localOffset(offset) {
    if (start.Kind() == DateTimeKind::Utc) {
        SetUtcNow(start);
    } else {
        SetLocalNow(start);
    }
}

DateTime ManualClock::Now() const {
    return DateTime::SpecifyKind(utcNow + localOffset, DateTimeKind::Local);
}

void ManualClock::SetUtcNow(const DateTime& value) {
    utcNow = DateTime::SpecifyKind(value, DateTimeKind::Utc);
}

void ManualClock::SetLocalNow(const DateTime& value) {
    utcNow = DateTime::SpecifyKind(value - localOffset, DateTimeKind::Utc);
}

void ManualClock::Advance(TimeSpan delta) {
    utcNow = utcNow + delta;
}

} // namespace engine
