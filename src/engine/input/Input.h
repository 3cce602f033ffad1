#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <cstdint>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as seen during a frame. Positions are screen pixels, bottom-left origin.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The frame's touches and keys. Backends and tests feed raw events; the engine's Input hook (first in the input
// phase, ahead of the UI event system) turns them into what the frame's code reads:
//   - events injected before a frame become visible in that frame and are gone the frame after;
//   - each finger advances by at most one event per frame, so a Began and an Ended injected together show on
//     two frames and no phase is lost; consecutive Moved events of a finger merge into one, deltas added;
//   - a finger that is down and got no event this frame reads Stationary with a zero delta;
//   - a finger that Ended or was Canceled is dropped on the next frame;
//   - touches are listed in the order their fingers went down.
// The mouse (button 0 and its position) follows finger 0, so code written for the mouse in a desktop build
// and code written for touches read the same stream.
class Input {
public:
    // Clears every touch, key and queued event and installs the frame hook. Every engine start calls this
    // (Runtime::Start); injecting also installs the hook if nothing has yet.
    static void Initialize();

    static int TouchCount();
    // An index outside 0..TouchCount()-1 is logged and gives a default Touch.
    static Touch GetTouch(int index);
    // True during the one frame after the key was pressed.
    static bool GetKeyDown(KeyCode key);
    // True from the frame the key went down to the frame it was released, that one excluded.
    static bool GetKey(KeyCode key);
    // Wheel movement fed during the last frame: y up (away from the player) is positive, x to the right.
    static Vector2 MouseScrollDelta();

    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Last position of finger 0, kept after it lifts.
    static Vector2 MousePosition();

    // False on a desktop build, where the player has a mouse; true on a phone. Game code picks its pointer
    // path from this. Set by the backend (and tests).
    static bool TouchSupported();
    static void SetTouchSupported(bool value);

    // Feed for backends and tests. An event that does not fit the finger's state when its frame comes (Moved
    // for a finger that is not down, Began for one that is) is logged and dropped. Stationary is implied and
    // need not be injected.
    static void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    // A key pressed: GetKeyDown for one frame, GetKey until InjectKeyUp. A press of a held key is a new press
    // (the platform's key repeat does not come through as one: backends send only the first).
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    // A back key press and release: the phone's back button has no held state.
    static void InjectBackKey() {
        InjectKeyDown(KeyCode::Escape);
        InjectKeyUp(KeyCode::Escape);
    }
    // Adds wheel movement to the next frame's MouseScrollDelta.
    static void InjectScroll(Vector2 delta);

private:
    static void EnsureInstalled();
    static void BeginFrame();
};

} // namespace engine
