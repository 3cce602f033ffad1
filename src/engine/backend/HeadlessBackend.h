#pragma once

#include "engine/core/Engine.h"
#include "engine/time/ManualClock.h"

#include <memory>

namespace engine {

// The backend of tests, tools and `--headless` runs: nothing to draw, and a simulated wall clock that starts at
// the given time (the real time by default) and advances with unscaled frame time. A run faster than real time
// thus stays consistent: timers, offline time and promotion ends see the time the game lived through.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    explicit HeadlessBackend(std::shared_ptr<ManualClock> clock);
    ~HeadlessBackend() override;

    void PollInput() override;
    ManualClock& Clock() { return *clock; }
    const std::shared_ptr<ManualClock>& SharedClock() const { return clock; }

private:
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<IClock> previous;
    double lastUnscaled = 0;
};

} // namespace engine
