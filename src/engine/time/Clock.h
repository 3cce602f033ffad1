#pragma once

#include "engine/time/DateTime.h"

#include <memory>

namespace engine {

// A source of wall-clock "now". The game reads time through Clock so tests and the headless loop can move it.
class IClock {
public:
    virtual ~IClock() = default;
    // Kind Utc.
    virtual DateTime UtcNow() const = 0;
    // Kind Local.
    virtual DateTime Now() const = 0;
};

// The process-wide clock; a SystemClock until something else is set.
class Clock {
public:
    static std::shared_ptr<IClock> Current();
    // Null restores the system clock. Returns the clock that was current, so a caller can put it back.
    static std::shared_ptr<IClock> Set(std::shared_ptr<IClock> clock);

    static DateTime Now() { return Current()->Now(); }
    static DateTime UtcNow() { return Current()->UtcNow(); }
};

} // namespace engine
