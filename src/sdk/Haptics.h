#pragma once

namespace sdk {

// Stand-in for the haptic feedback plugin; desktops have no motor, so pulses are only recorded.
class Haptics {
public:
    static void Initialize();
    static bool IsInitialized();
    static void Pulse(int milliseconds);
    // The plugin's short "pop" pulse, the one tap the game plays.
    static void Pop();
    static void Reset();
};

} // namespace sdk
