/*
 * Moves and zooms the main camera from touches and desktop keys while holding its view inside the
 * clamp area. Each frame the touch step runs first and the keys then start from the position it
 * left. Zooming changes the orthographic size within a range derived from the stage's framing and
 * then clamps the position again, so the size has to be settled before any move is computed. Every
 * move ends in ClampedMove, and every path copes with a missing camera by doing nothing.
 */
#include "stage/input/CamController.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "foundation/util/RectArea.h"
#include "stage/input/WorldTouchGate.h"

#include <algorithm>
#include <cmath>

namespace {

// Positions closer than this (squared) count as the same: the camera is not moved for a rounding error.
constexpr float kSameSquaredDistance = 1e-10f;

float SquaredDistance(engine::Vector3 a, engine::Vector3 b) {
    const engine::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

const engine::FieldList<CamController>& CamController::Fields() {
    static const auto list = engine::FieldList<CamController>().Add("clampArea", &CamController::clampArea);
    return list;
}

void CamController::Update() {
    touchController.Update();
    ApplyDesktopControls();
}

void CamController::ApplyDesktopControls() {
    using engine::Input;
    using engine::KeyCode;
    const auto held = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); };
    // Opposite keys cancel: right and left together give 1 - 1 = 0, which counts as not panning.
    engine::Vector2 pan{0, 0};
    pan.x += held(KeyCode::RightArrow, KeyCode::D) ? 1.0f : 0.0f;
    pan.x -= held(KeyCode::LeftArrow, KeyCode::A) ? 1.0f : 0.0f;
    pan.y += held(KeyCode::UpArrow, KeyCode::W) ? 1.0f : 0.0f;
    pan.y -= held(KeyCode::DownArrow, KeyCode::S) ? 1.0f : 0.0f;
    // Zoom in the exponent: +1 is a second of the + key or one notch of the wheel away from the player.
    const float dt = engine::Time::UnscaledDeltaTime();
    const float zoomKeys = (Input::GetKey(KeyCode::Plus) ? 1.0f : 0.0f) - (Input::GetKey(KeyCode::Minus) ? 1.0f : 0.0f);
    const float wheel = Input::MouseScrollDelta().y;
    const bool panning = pan.x != 0 || pan.y != 0;
    const bool zooming = zoomKeys != 0 || (wheel != 0 && std::isfinite(wheel));
    // The gate is asked only when there is something to do: the screen manager answers it every frame already.
    if ((!panning && !zooming) || touchController.IsForceDisable() || !WorldTouchGate::CanRayTouch()) {
        return;
    }
    engine::Camera* camera = Cam();
    if (camera == nullptr) {
        return;
    }
    if (zooming) {
        // Exponents make the zoom independent of the frame rate: + held for half a second gives
        // 2^-0.5, about 0.71, however many frames that takes. One notch away gives 1 / 1.15, about
        // 0.87, and both multiply when used together.
        float factor = std::pow(kKeyZoomPerSecond, -zoomKeys * dt);
        if (std::isfinite(wheel)) {
            factor *= std::pow(kWheelZoomStep, -wheel);
        }
        Zoom(factor);
    }
    // Panning follows the zoom because the step depends on the new size and starts from the
    // position Zoom clamped. At size 5 and dt 0.02 one key moves 1.5 x 5 x 0.02 = 0.15; two at
    // right angles divide by 1.414 and move about 0.106 on each axis.
    if (panning && dt > 0) {
        const float length = std::sqrt(pan.x * pan.x + pan.y * pan.y);
        const float step = kKeyPanSpeed * camera->orthographicSize * dt / length;
        const engine::Vector3 at = camera->GetTransform()->Position();
        ClampedMove({at.x + pan.x * step, at.y + pan.y * step, at.z});
    }
}

float CamController::BaseZoom() {
    // Stays 0 while there is no camera or its size is not positive, and is then tried again at the
    // next call.
    if (baseZoom <= 0) {
        if (const engine::Camera* camera = Cam(); camera != nullptr && camera->orthographicSize > 0) {
            baseZoom = camera->orthographicSize;
        }
    }
    return baseZoom;
}

float CamController::MinZoom() {
    return BaseZoom() * kMinZoomShare;
}

float CamController::MaxZoom() {
    const float base = BaseZoom();
    const engine::Camera* camera = Cam();
    const Utils::RectArea* area = clampArea.Get();
    // The negated test also turns away an aspect that is not a number, before it is used as a
    // divisor.
    if (camera == nullptr || area == nullptr || !(camera->Aspect() > 0)) {
        return base * kFreeMaxZoomShare;
    }
    // The whole area is in view once the view's half-height reaches the area's and its half-width the area's.
    const float wholeArea = std::max(area->Height(), area->Width() / camera->Aspect());
    return std::max(base, wholeArea);
}

void CamController::Zoom(float factor) {
    if (!std::isfinite(factor) || factor <= 0) {
        engine::Log::Warning("CamController on '{}': zoom factor {} ignored", Name(), factor);
        return;
    }
    engine::Camera* camera = Cam();
    if (camera == nullptr || BaseZoom() <= 0) {
        return;
    }
    // The base is positive here, so the lower limit never exceeds the upper one, as std::clamp
    // requires. With base 8 and size 6, a factor of 0.5 asks for 3 and gets 4.
    const float size = std::clamp(camera->orthographicSize * factor, MinZoom(), MaxZoom());
    if (size != camera->orthographicSize) {
        camera->orthographicSize = size;
        ClampedMove(camera->GetTransform()->Position());
    }
}

engine::Camera* CamController::Cam() {
    // The reference reads null again when the camera is destroyed, so a replacement is picked up
    // here. While none exists the lookup repeats at each call, but the error is logged once per
    // controller.
    if (!cam) {
        cam = engine::Camera::Main();
        if (!cam && !reportedMissingCamera) {
            reportedMissingCamera = true;
            engine::Log::Error("CamController on '{}': the scene has no main camera, so touches and panning do nothing",
                               Name());
        }
    }
    return cam.Get();
}

Utils::RectArea* CamController::ClampArea() const {
    return clampArea.Get();
}

// The camera's size must be set before this call, since it becomes the new base. This happens for
// a null area too.
void CamController::SetClampArea(Utils::RectArea* area) {
    clampArea = area;
    if (engine::Camera* camera = Cam()) {
        // A new stage has just framed the camera: its size is where zooming starts from and is limited around.
        baseZoom = camera->orthographicSize > 0 ? camera->orthographicSize : 0;
        ClampedMove(camera->GetTransform()->Position());
    }
}

void CamController::ClampedMove(engine::Vector3 target) {
    engine::Camera* camera = Cam();
    if (camera == nullptr) {
        return;
    }
    engine::Vector3 clamped = target;
    if (const Utils::RectArea* area = clampArea.Get()) {
        const float orthographicSize = camera->orthographicSize;
        // The half-extents are capped at the area's own, so the view handed to ClampPosition is
        // never larger than the area. At size 5 and aspect 0.5 the half-width is 2.5, or 2 when
        // the area's Width is 2.
        const float halfWidth = std::min(area->Width(), orthographicSize * camera->Aspect());
        const float halfHeight = std::min(orthographicSize, area->Height());
        clamped = area->ClampPosition(target, halfWidth, halfHeight);
    }
    engine::Transform* transform = camera->GetTransform();
    if (SquaredDistance(clamped, transform->Position()) >= kSameSquaredDistance) {
        transform->SetPosition(clamped);
    }
}
