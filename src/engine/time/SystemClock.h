#pragma once

#include "engine/time/Clock.h"

namespace engine {

// The machine's real time, to the microsecond; local time follows the process time zone.
class SystemClock final : public IClock {
public:
    DateTime UtcNow() const override;
    DateTime Now() const override;
};

} // namespace engine
