/*
 * Holds the screen size and its safe area in one shared state that the setters check before
 * changing. Setting a resolution also resets the safe area, so a custom safe area has to be set
 * after the size. A registered reset puts everything back to the defaults between runs.
 */
#include "engine/render/Screen.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    Rect safeArea{0, 0, static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)};
};

ScreenState& S() {
    // Built on first use, so it is ready even if another file's static initialisation asks for it.
    static ScreenState state;
    return state;
}

// Initialising this constant is what performs the registration.
const bool registered = Runtime::RegisterReset(
    "Screen", [] { Screen::Initialize(); }, Runtime::Phase::Engine);

} // namespace

Event<> Screen::resolutionChanged;

void Screen::Initialize() {
    S() = ScreenState{};
    resolutionChanged.Clear();
}

int Screen::Width() {
    return S().width;
}

int Screen::Height() {
    return S().height;
}

Rect Screen::SafeArea() {
    return S().safeArea;
}

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen size {}x{} ignored: both sides must be positive", width, height);
        return;
    }
    // Compared before the fields are overwritten. Setting the same size again still resets the
    // safe area but notifies nobody.
    const bool changed = width != S().width || height != S().height;
    S().width = width;
    S().height = height;
    S().safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    // Listeners run last, so they already see the new size and safe area.
    if (changed) {
        resolutionChanged.Invoke();
    }
}

void Screen::SetSafeArea(Rect area) {
    float w = static_cast<float>(S().width);
    float h = static_cast<float>(S().height);
    float xMin = std::clamp(area.XMin(), 0.0f, w);
    float yMin = std::clamp(area.YMin(), 0.0f, h);
    float xMax = std::clamp(area.XMax(), 0.0f, w);
    float yMax = std::clamp(area.YMax(), 0.0f, h);
    // An area wholly off one side has both its edges clamped to the same border, so it ends up
    // empty here.
    if (xMax <= xMin || yMax <= yMin) {
        Log::Warning("Safe area ({}, {}, {}x{}) ignored: nothing of it is on the {}x{} screen", area.x, area.y,
                     area.width, area.height, S().width, S().height);
        return;
    }
    S().safeArea = Rect::MinMax(xMin, yMin, xMax, yMax);
}

} // namespace engine
