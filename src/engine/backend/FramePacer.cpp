#include "engine/backend/FramePacer.h"

#include <algorithm>

namespace engine {

double FramePacer::IntervalOf(int fps) {
    return 1.0 / static_cast<double>(fps > 0 ? fps : kDefaultFrameRate);
}

double FramePacer::WaitBefore(double now) const {
    return started ? std::max(0.0, nextDue - now) : 0.0;
}

double FramePacer::Begin(double now, int fps) {
    const double interval = IntervalOf(fps);
    const double delta = started ? std::clamp(now - last, 0.0, kMaxDelta) : interval;
    // On time: the next is one interval after this one was due, so small lateness does not add up. Late by more
    // than an interval: start over from now.
    nextDue = started && nextDue + interval > now ? nextDue + interval : now + interval;
    last = now;
    started = true;
    return delta;
}

} // namespace engine
