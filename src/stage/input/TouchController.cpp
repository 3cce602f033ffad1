/*
 * Turns the first finger's touch into either a tap on a stage object or a drag of the camera. Each
 * Update derives a state from the previous one and the current touch, then acts on it: a press
 * looks up the touchable under the finger, a drag pans through the CamController, and a lift taps
 * if the same touchable is still there. Once a press becomes a drag its touchable is dropped, so
 * that touch can no longer tap. Positions are kept in screen units and converted through the
 * camera when needed.
 */
#include "stage/input/TouchController.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "foundation/save/Const.h"
#include "stage/input/CamController.h"
#include "stage/input/ITouchable.h"
#include "stage/input/WorldTouchGate.h"

#include <vector>

// The controller is a member of its owner and is built before the owner is complete, so only the
// reference may be stored here.
TouchController::TouchController(CamController& owner) : camController(owner) {}

// Takes effect at the next Up step, which then clears the press instead of tapping. Panning goes
// on meanwhile.
void TouchController::ResetTouch() {
    resetTrigger = true;
}

void TouchController::SetForceDisable(bool value) {
    // Clearing the press and the state means a finger held across the disabled time does nothing
    // afterwards; only a new touch starts a press.
    if (value) {
        downedTouchable.Reset();
        resetTrigger = false;
        prevTouchState = TouchState::None;
    }
    isForceDisable = value;
}

bool TouchController::IsTouchDown() const {
    // The count is checked first because touch 0 exists only when it is above 0.
    return engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

bool TouchController::IsTouchUp() const {
    return engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended;
}

ITouchable* TouchController::DownedTouchable() const {
    // The press is held as a component reference, so a touchable destroyed under the finger reads
    // as null and is not tapped.
    return dynamic_cast<ITouchable*>(downedTouchable.Get());
}

void TouchController::SetDownedTouchable(ITouchable* touchable) {
    // A cast across from the interface to its component. Null, or a touchable that is no
    // component, leaves no press stored.
    downedTouchable = dynamic_cast<engine::Component*>(touchable);
}

void TouchController::Update() {
    if (isForceDisable) {
        return;
    }
    TouchState state = GetTouchState();
    switch (state) {
        case TouchState::Up:
            if (resetTrigger) {
                downedTouchable.Reset();
                resetTrigger = false;
            } else {
                Release();
            }
            // Storing None rather than Up lets the next touch begin in the very next step.
            state = TouchState::None;
            break;
        case TouchState::Dragging:
            Pan();
            break;
        case TouchState::Down:
            // Again on every frame of the press, so a press that slides onto another touchable means that one.
            SetDownedTouchable(GetTouchable(touchPosition));
            break;
        case TouchState::None:
            break;
    }
    prevTouchState = state;
}

TouchController::TouchState TouchController::GetTouchState() {
    // A touch that is blocked or gone is forgotten without a release, so it never taps.
    if (!WorldTouchGate::CanRayTouch() || engine::Input::TouchCount() == 0) {
        return TouchState::None;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    // Both positions move on at every step with an allowed touch, so their difference is one
    // step's movement, which the drag test and Pan rely on. On the first step of a touch the
    // previous position belongs to an older one, but None leads to no use of it.
    prevTouchPosition = touchPosition;
    touchPosition = engine::Vector3(touch.position.x, touch.position.y, 0);
    switch (prevTouchState) {
        case TouchState::None:
            // Only a new touch presses: one already held when the block lifted stays ignored.
            return touch.phase == engine::TouchPhase::Began ? TouchState::Down : TouchState::None;
        case TouchState::Down: {
            // Checked before the distance, so a lift counts as a lift however far the finger moved
            // in that step. Release then decides by what lies under the final position.
            if (touch.phase == engine::TouchPhase::Ended) {
                return TouchState::Up;
            }
            // This is the movement since the last step, not since the press began: a slow slide
            // stays a press, while a quick one becomes a drag. Outside the editor the distance is
            // scaled down first, so more movement is needed.
            float distance = engine::Vector3::Distance(touchPosition, prevTouchPosition);
            if (!engine::Application::IsEditor()) {
                distance /= kDeviceDistanceDivisor;
            }
            if (distance >= kDragThreshold) {
                downedTouchable.Reset();
                return TouchState::Dragging;
            }
            return TouchState::Down;
        }
        case TouchState::Dragging:
            return touch.phase == engine::TouchPhase::Ended ? TouchState::Up : TouchState::Dragging;
        case TouchState::Up:
            // Up is turned into None in the step that made it, so it is never the previous state.
            break;
    }
    return TouchState::None;
}

void TouchController::Release() {
    ITouchable* pressed = DownedTouchable();
    // Cleared before OnTouch runs, so the press is already over for anything the tap sets off.
    // After a drag there is no press and nothing is tapped.
    downedTouchable.Reset();
    if (pressed != nullptr && GetTouchable(touchPosition) == pressed) {
        pressed->OnTouch();
    }
}

void TouchController::Pan() {
    engine::Camera* cam = camController.Cam();
    if (cam == nullptr) {
        return;
    }
    const engine::Vector3 screen = cam->WorldToScreenPoint(cam->GetTransform()->Position());
    // The camera goes against the finger so the picture follows it: 30 units to the right puts the
    // target 30 to the left of the camera's screen point. Working in screen units keeps this true
    // at every zoom.
    const engine::Vector3 target = screen - (touchPosition - prevTouchPosition);
    camController.ClampedMove(cam->ScreenToWorldPoint(target));
}

ITouchable* TouchController::GetTouchable(engine::Vector3 screenPosition) {
    engine::Camera* cam = camController.Cam();
    if (cam == nullptr) {
        return nullptr;
    }
    const int layer = engine::LayerMask::NameToLayer(Const::Layer::Touchable);
    if (layer < 0) {
        // The lookup repeats on each step of a press, so the flag keeps a missing layer to one log
        // line.
        if (!reportedMissingLayer) {
            reportedMissingLayer = true;
            engine::Log::Error("TouchController: no object layer is named \"{}\", so no tap reaches the stage",
                               Const::Layer::Touchable);
        }
        return nullptr;
    }
    const engine::Vector3 world = cam->ScreenToWorldPoint(screenPosition);
    // With a zero direction the ray does not travel, and the query becomes a test of what lies at
    // that point.
    const std::vector<engine::RaycastHit2D> hits = engine::Physics2D::RaycastAll(
        engine::Vector2(world.x, world.y), engine::Vector2::Zero(), kRayLength, engine::LayerMask::Bit(layer));
    ITouchable* best = nullptr;
    // Starting at -1 admits priority 0 and shuts out negative ones. The comparison is strict, so
    // of hits with priorities 0, 5 and 5 the first 5 wins.
    int bestPriority = -1;
    for (const engine::RaycastHit2D& hit : hits) {
        if (hit.collider == nullptr) {
            continue;
        }
        auto* touchable = hit.collider->GetGameObject()->GetComponent<ITouchable>();
        if (touchable != nullptr && touchable->Priority() > bestPriority) {
            best = touchable;
            bestPriority = touchable->Priority();
        }
    }
    return best;
}
