#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// An orthographic camera looking down +z from its object's position, filling the whole screen. It follows its
// transform's position only: the game's cameras pan and zoom, they never rotate or scale.
class Camera : public Component {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    std::string_view TypeName() const override { return "Camera"; }
    static const FieldList<Camera>& Fields();

    // Half the visible height in world units.
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    // The first active, enabled camera tagged "MainCamera", in hierarchy order; null when there is none.
    static Camera* Main();

    int PixelWidth() const;
    int PixelHeight() const;
    // Width over height of the screen.
    float Aspect() const;
    Vector3 Position() const;
    // The visible world rectangle at the camera's position.
    Rect WorldRect() const;

    // Screen pixels (bottom-left origin) to world; screen.z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // World to screen pixels; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The same with 0..1 across the screen instead of pixels.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

protected:
    bool WantsFrameCallbacks() const override { return false; }
};

} // namespace engine
