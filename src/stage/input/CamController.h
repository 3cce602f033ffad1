#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "stage/input/TouchController.h"

#include <string_view>

namespace engine {
class Camera;
}

namespace Utils {
class RectArea;
}

// The main camera's controller: runs the stage's touch controller every frame and keeps the camera's view inside
// the stage's clamp rectangle, which the stage manager sets at every stage start.
//
// After the touch step it also reads the desktop's camera keys from the engine's input: the arrows or W A S D pan,
// + and - or the mouse wheel zoom about the view's centre. They obey what a finger obeys: nothing while world
// touches are blocked (an open popup, which may want the wheel itself) or touch handling is forced off (the
// tutorial), and every move goes through ClampedMove.
class CamController : public engine::Component {
public:
    // A held pan key moves the camera this many view half-heights a second, so the picture travels as fast on
    // screen at every zoom; two keys at right angles go no faster than one.
    static constexpr float kKeyPanSpeed = 1.5f;
    // A held zoom key halves (or doubles) the view's size in a second.
    static constexpr float kKeyZoomPerSecond = 2.0f;
    // One notch of the wheel divides (away from the player) or multiplies the view's size by this.
    static constexpr float kWheelZoomStep = 1.15f;
    // The closest zoom is this share of the stage's own framing: nearer, a station fills the screen.
    static constexpr float kMinZoomShare = 0.5f;
    // Without a clamp area there is no whole map to fit, so zooming out stops at this many times the framing.
    static constexpr float kFreeMaxZoomShare = 2.0f;

    std::string_view TypeName() const override { return "CamController"; }
    static const engine::FieldList<CamController>& Fields();

    engine::Ref<Utils::RectArea> clampArea;

    // Stores the area and clamps the camera where it stands into it. Null lets the camera move freely.
    void SetClampArea(Utils::RectArea* area);
    Utils::RectArea* ClampArea() const;
    // Moves the camera to target, held where its view stays inside the clamp area (pinned to the area's centre on an
    // axis where the view is wider than the area); z as given. A move of less than 1e-5 is not made.
    void ClampedMove(engine::Vector3 target);

    // The orthographic size the stage framed the camera with: taken at every SetClampArea (the stage has just set
    // the camera's size from its layout), or at the first zoom when no area was ever set.
    float BaseZoom();
    // The zoom range: in to kMinZoomShare of the base; out until the whole clamp area is in view, but never less
    // than the base (a stage framed wider than its area keeps its framing). 0 for both without a camera.
    float MinZoom();
    float MaxZoom();
    // Multiplies the camera's orthographic size by factor, held inside the zoom range, then clamps the camera where
    // it stands, since a larger view has less room to move. A factor that is not a finite positive number is
    // logged and ignored.
    void Zoom(float factor);

    TouchController& GetTouchController() { return touchController; }
    // The main camera, looked up on first use and kept while it lives; null when the scene has none.
    engine::Camera* Cam();

protected:
    void Update() override;

private:
    void ApplyDesktopControls();

    TouchController touchController{*this};
    float baseZoom = 0; // 0 until taken
    engine::Ref<engine::Camera> cam;
    bool reportedMissingCamera = false;
};
