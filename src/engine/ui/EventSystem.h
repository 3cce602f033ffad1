#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Turns pointer presses, moves and releases into UI events. While an event system is enabled, the frame's touches
// reach the current one in the input phase, right after Input has read them and before world code handles them, so
// world code can ask IsPointerOverGameObject: Began is PointerDown, Moved PointerMove, Ended PointerUp, Canceled
// PointerCancel, with the finger id as pointer id. The Pointer* entry points can also be called directly.
// Positions are screen pixels with the origin at the bottom-left.
//
// Hits: the top-most raycast target in the canvas draw order of DrawOrder::CanvasBatches (canvas sorting order,
// then hierarchy order: later siblings and children on top) among active, enabled graphics with raycastTarget
// set, not refused by a canvas group that does not block raycasts or by a mask the point is outside of. The hit
// graphic blocks everything beneath it whatever it is: a button that is not interactable still takes the pointer
// and ignores it, as on the platform, so a disabled button never lets a tap fall through to what lies under it.
//
// Which object gets what: the down goes to the first object at or above the hit with a down handler (or,
// failing that, a click handler); the up always goes back to that object; the click only if the pointer comes
// up over the same click handler and no drag took over. Once the pointer moves past pixelDragThreshold, the first
// object at or above the press with a drag handler (a scroll view) takes the drag; if that is not the pressed
// object, the pressed one gets its up then and no click. Enter and exit follow the object under the pointer; a
// released touch exits everything.
class EventSystem : public Component {
public:
    std::string_view TypeName() const override { return "EventSystem"; }
    static const FieldList<EventSystem>& Fields();

    // The first enabled event system, or null.
    static EventSystem* Current();

    int pixelDragThreshold = 10;

    void PointerDown(Vector2 screenPos, int pointerId = 0);
    void PointerMove(Vector2 screenPos, int pointerId = 0);
    void PointerUp(Vector2 screenPos, int pointerId = 0);
    // A touch the platform took away: the pressed object gets its up, a drag ends, nothing is clicked.
    void PointerCancel(int pointerId = 0);
    // Down and up at the same point, as a tap.
    void Click(Vector2 screenPos, int pointerId = 0);

    // Every hit at the point, top-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPos) const;
    // Whether the pointer's last event landed on the UI. It keeps answering for a released touch until that
    // pointer's next event, so world code handling a tap on release can still ask.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    // Null when the pointer has sent nothing yet.
    const PointerEventData* GetPointer(int pointerId) const;

    GameObject* CurrentSelectedGameObject() const;
    // Deselects the old object and selects the new one; ignored while a selection is being made.
    void SetSelectedGameObject(GameObject* object);
    bool AlreadySelecting() const { return selecting; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCallbacks() const override { return false; }

private:
    std::shared_ptr<PointerEventData> Pointer(int pointerId);
    void UpdateRaycast(PointerEventData& data, Vector2 screenPos) const;

    // Shared so a dispatch in progress keeps its pointer's state if a handler destroys this event system.
    std::map<int, std::shared_ptr<PointerEventData>> pointers;
    Ref<GameObject> selected;
    bool selecting = false;
};

} // namespace engine
