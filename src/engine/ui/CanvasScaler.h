#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string_view>

namespace engine {

// Sets the scale factor of the root canvas on its object. With ScaleWithScreenSize the canvas is laid out at the
// reference resolution and scaled to the screen, matching width, height or a blend of both (in log space, so that
// 0.5 sits halfway between the two scales rather than being pulled toward the larger).
//
// The screen size lives here until the engine has a Screen service; the window backend and tests set it. It is
// process-wide, as the screen is.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    std::string_view TypeName() const override { return "CanvasScaler"; }

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0; // 0 matches width, 1 height
    float scaleFactor = 1;        // ConstantPixelSize
    float referencePixelsPerUnit = 100;

    float ComputeScaleFactor(Vector2 screenSize) const;

    static constexpr Vector2 kDefaultScreenSize{1080, 1920};
    static Vector2 ScreenSize() { return screenSize; }
    // Non-positive sizes are refused with a warning. Root canvases pick the new size up at once.
    static void SetScreenSize(Vector2 size);

protected:
    void OnEnable() override;
    bool WantsFrameCallbacks() const override { return false; }

private:
    static inline Vector2 screenSize = kDefaultScreenSize;
};

} // namespace engine
