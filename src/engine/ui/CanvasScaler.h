#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Math.h"

#include <string_view>

namespace engine {

// Sets the scale factor of the root canvas on its object. With ScaleWithScreenSize the canvas is laid out at the
// reference resolution and scaled to the screen, matching width, height or a blend of both (in log space, so that
// 0.5 sits halfway between the two scales rather than being pulled toward the larger).
//
// The screen size is Screen's: Screen::SetResolution resizes the root canvases at once.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    TINDLEBY_MEMBER_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize)
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
    TINDLEBY_MEMBER_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

    std::string_view TypeName() const override { return "CanvasScaler"; }
    static const FieldList<CanvasScaler>& Fields();

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0; // 0 matches width, 1 height
    float scaleFactor = 1;        // ConstantPixelSize
    float referencePixelsPerUnit = 100;

    float ComputeScaleFactor(Vector2 screenSize) const;

    // Screen::Width() and Screen::Height().
    static Vector2 ScreenSize();

protected:
    void OnEnable() override;
    bool WantsFrameCallbacks() const override { return false; }
};

} // namespace engine
