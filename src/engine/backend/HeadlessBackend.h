#pragma once

#include "engine/core/Engine.h"
#include "engine/time/ManualClock.h"

#include <memory>
#include <string>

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
    // What the screen shows, painted by the software renderer at the screen's size: needs no display.
    bool SaveScreenshot(const std::string& path) override;
    // Clamps the simulated clock to the system clock.
    void BeforeQuit() override;
    // Sets the simulated clock back to the real time when it has run ahead of it (a run faster than real time), so
    // what is stamped now, such as the logout time on quitting, is never in the player's future. A clock behind
    // the real time stays as it is.
    void ClampToRealTime(const DateTime& realUtcNow);
    ManualClock& Clock() { return *clock; }
    const std::shared_ptr<ManualClock>& SharedClock() const { return clock; }

private:
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<IClock> previous;
    double lastUnscaled = 0;
};

} // namespace engine
