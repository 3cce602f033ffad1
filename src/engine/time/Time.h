#pragma once

#include <cstdint>

namespace engine {

// Frame time as the game reads it. Scaled time stops when the time scale is 0; unscaled time never does.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;

    // Inside FixedUpdate this answers the fixed step, as the platform does.
    static float DeltaTime();
    static float UnscaledDeltaTime() { return unscaledDelta; }
    static double ScaledTime() { return scaledTime; }
    static double UnscaledTime() { return unscaledTime; }
    static float FixedDeltaTime() { return kFixedDeltaTime; }
    static float TimeScale() { return timeScale; }
    // Below 0 counts as 0; a value that is not a finite number is refused (logged), since it would stay in game
    // time for the rest of the run.
    static void SetTimeScale(float value);
    static int64_t FrameCount() { return frameCount; }
    static bool InFixedStep() { return inFixedStep; }
    // Frame 0, no time passed, scale 1. Runtime::Reset calls it.
    static void Reset();

private:
    friend class Engine;
    static void BeginFrame(double unscaledDt);
    static void SetInFixedStep(bool value) { inFixedStep = value; }

    static inline float unscaledDelta = 0;
    static inline float scaledDelta = 0;
    static inline double scaledTime = 0;
    static inline double unscaledTime = 0;
    static inline float timeScale = 1;
    static inline int64_t frameCount = 0;
    static inline bool inFixedStep = false;
};

} // namespace engine
