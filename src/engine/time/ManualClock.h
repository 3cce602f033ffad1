#pragma once

#include "engine/time/Clock.h"

namespace engine {

// A clock that moves only when told. Local time is UTC plus a fixed offset, so a test that moves days forward
// never meets a daylight-saving change it did not ask for. The headless frame loop advances one by frame time.
class ManualClock final : public IClock {
public:
    // Starts at the real time, with the process zone's current offset.
    ManualClock();
    // A date of kind Local or Unspecified is read with the offset.
    explicit ManualClock(const DateTime& start);
    ManualClock(const DateTime& start, TimeSpan offset);

    DateTime UtcNow() const override { return utcNow; }
    DateTime Now() const override;

    void SetUtcNow(const DateTime& value);
    // Sets the clock so that Now() reads value.
    void SetLocalNow(const DateTime& value);
    void Advance(TimeSpan delta);

    TimeSpan LocalOffset() const { return localOffset; }
    void SetLocalOffset(TimeSpan offset) { localOffset = offset; }

private:
    DateTime utcNow;
    TimeSpan localOffset;
};

} // namespace engine
