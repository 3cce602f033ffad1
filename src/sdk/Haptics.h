#pragma once

namespace sdk {

// Stand-in for the haptic feedback plugin; desktops have no motor, so pulses are only recorded.
class Haptics {
public:
    static void Initialize();
    static bool IsInitialized();
    static void Pulse(int milliseconds);
    static void Reset();
};

} // namespace sdk
