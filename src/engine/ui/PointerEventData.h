#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class Graphic;

// One hit of a raycast. depth is the draw position (higher draws later, on top).
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition;
    int sortingOrder = 0;
    int depth = 0;

    bool IsValid() const { return gameObject.IsAlive(); }
};

// The state of one pointer (a finger, or the mouse) through a press, as the handlers see it. Positions are
// screen pixels, origin bottom-left. The objects are handles: a handler may destroy what it was sent.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    Ref<GameObject> pointerEnter;    // the object under the pointer that got the enter
    Ref<GameObject> pointerPress;    // took the down; gets the up
    Ref<GameObject> rawPointerPress; // what was hit at the press, handler or not
    Ref<GameObject> pointerClick;    // would take a click if the pointer comes up over it
    Ref<GameObject> pointerDrag;     // takes the drag once it starts
    Ref<GameObject> lastPress;       // the previous press's object, for counting double taps
    std::vector<Ref<GameObject>> hovered;

    bool pressed = false;
    bool eligibleForClick = false;
    bool dragging = false;
    // Handlers that must follow the pointer from the first pixel (a slider) clear this.
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
};

} // namespace engine
