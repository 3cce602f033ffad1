#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

// The drawable surface in pixels, origin at the bottom-left with y up (as touch positions and
// Camera::ScreenToWorldPoint use it). Headless runs keep a portrait phone screen; the window backend and tests
// set their own.
class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    // Back to the default portrait screen with the whole screen safe; drops the resolution listeners, as they
    // belong to the run that added them.
    static void Initialize();
    static int Width();
    static int Height();
    // The part not covered by notches and rounded corners, in pixels.
    static Rect SafeArea();

    // Also makes the whole new screen safe. A non-positive size is logged and ignored.
    static void SetResolution(int width, int height);
    // Clipped to the screen; an area with nothing left is logged and ignored.
    static void SetSafeArea(Rect area);

    // After the size changed, so layouts that fill the screen (root canvases) follow at once.
    static Event<> resolutionChanged;
};

} // namespace engine
