#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Component;
}

class CamController;
class ITouchable;

// One-finger control of the stage, stepped by its CamController every frame: a press and release on the same
// touchable taps it, a press that moves far enough in one frame becomes a drag that pans the camera. A drag never
// turns back into a press, so a slow movement stays a press and can still tap.
class TouchController {
public:
    enum class TouchState { None = 0, Down = 1, Dragging = 2, Up = 3 };

    // A press becomes a drag once it moves this far in one frame: in pixels in the desktop editor; on a device the
    // distance is divided by 10 first (20 pixels), since fingers jitter and phone screens are dense.
    static constexpr float kDragThreshold = 2;
    static constexpr float kDeviceDistanceDivisor = 10;
    // The ray that picks touchables: a point query (zero direction) reaching this far.
    static constexpr float kRayLength = 100;

    explicit TouchController(CamController& camController);
    TouchController(const TouchController&) = delete;
    TouchController& operator=(const TouchController&) = delete;

    // The next release does not tap. UI buttons lying over the world call it, so that their press is not also a
    // tap on the structure below.
    void ResetTouch();
    // true drops the pressed touchable, forgets a pending ResetTouch and stops all touch handling until false.
    void SetForceDisable(bool value);
    // Touch 0 is in the phase Began, or Ended, this frame.
    bool IsTouchDown() const;
    bool IsTouchUp() const;

    // The per-frame step.
    void Update();

    // The touchable a tap at this screen point reaches: of the touchables whose collider on the "Touchable" layer
    // lies under it, the highest Priority, the first hit among equals; null when none has a priority of 0 or more.
    ITouchable* GetTouchable(engine::Vector3 screenPosition);

    bool ResetTrigger() const { return resetTrigger; }
    bool IsForceDisable() const { return isForceDisable; }
    // Null also once the pressed touchable's object is gone.
    ITouchable* DownedTouchable() const;
    TouchState PrevTouchState() const { return prevTouchState; }
    engine::Vector3 PrevTouchPosition() const { return prevTouchPosition; }
    engine::Vector3 TouchPosition() const { return touchPosition; }

private:
    TouchState GetTouchState();
    void Release();
    void Pan();
    void SetDownedTouchable(ITouchable* touchable);

    bool resetTrigger = false;
    bool isForceDisable = false;
    // Held as a handle: the pressed structure can be destroyed (a stage change) before the finger lifts.
    engine::Ref<engine::Component> downedTouchable;
    TouchState prevTouchState = TouchState::None;
    engine::Vector3 prevTouchPosition;
    engine::Vector3 touchPosition;
    CamController& camController;
    bool reportedMissingLayer = false;
};
