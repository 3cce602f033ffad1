#pragma once

namespace engine {

// When the window's frames start and how much time each one advances, from a steady clock read by the caller (so
// this holds no clock and no sleep of its own). Frames are due every 1 / fps seconds; a frame that came late does
// not make the next ones hurry to catch up, and a long stall (a dragged window, a debugger) advances the game by
// kMaxDelta at most.
class FramePacer {
public:
    static constexpr int kDefaultFrameRate = 60;
    static constexpr double kMaxDelta = 0.25;

    // The frame rate the game asked for; 0 or less (none asked) runs at kDefaultFrameRate.
    static double IntervalOf(int fps);
    // Seconds to wait from `now` until the next frame is due; 0 when it is due or the first frame has not begun.
    double WaitBefore(double now) const;
    // A frame begins at `now`; returns the seconds since the last one began (the interval for the first, at most
    // kMaxDelta, never negative) and sets when the next is due.
    double Begin(double now, int fps);

private:
    bool started = false;
    double last = 0;
    double nextDue = 0;
};

} // namespace engine
