/*
 * Each BeginFrame sets the frame's deltas and adds them to the running totals, which the rest of
 * the game then reads.
 */
#include "engine/time/Time.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <cmath>

namespace engine {
namespace {
const bool registered = Runtime::RegisterReset(
    "Time", [] { Time::Reset(); }, Runtime::Phase::Engine);
} // namespace

// Only this getter depends on the fixed-step flag; the unscaled delta and the totals stay those of
// the frame.
float Time::DeltaTime() { return inFixedStep ? kFixedDeltaTime : scaledDelta; }

void Time::Reset() {
    unscaledDelta = 0;
    scaledDelta = 0;
    scaledTime = 0;
    unscaledTime = 0;
    timeScale = 1;
    frameCount = 0;
    inFixedStep = false;
}

void Time::SetTimeScale(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Time: time scale {} refused; it stays {}", value, timeScale);
        return;
    }
    // A new scale takes effect at the next BeginFrame, as the current scaled delta is already
    // computed.
    timeScale = value < 0 ? 0 : value;
}

void Time::BeginFrame(double unscaledDt) {
    if (!std::isfinite(unscaledDt)) {
        Log::Warning("Time: a frame of {} s counts as 0", unscaledDt);
        unscaledDt = 0;
    }
    if (unscaledDt < 0) {
        unscaledDt = 0;
    }
    // A frame with a negative or non-finite length still counts, but adds no time.
    ++frameCount;
    unscaledDelta = static_cast<float>(unscaledDt);
    scaledDelta = static_cast<float>(unscaledDt * timeScale);
    unscaledTime += unscaledDt;
    scaledTime += unscaledDt * timeScale;
}

} // namespace engine
