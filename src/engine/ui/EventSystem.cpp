/*
 * Turns touches into pointer events on UI objects. An input hook feeds the frame's touches to the
 * current event system, whose Pointer methods raycast, update that finger's PointerEventData and
 * call handlers by role. One press runs from PointerDown through moves and a possible drag to
 * ReleasePointer, which both a lift and a cancel reach. Handlers may destroy any object, this
 * system included, so targets are held as Ref, pointer data as shared_ptr, and liveness is checked
 * again after calls.
 */
#include "engine/ui/EventSystem.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/DrawOrder.h"
#include "engine/time/Time.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Enabled systems in the order they were enabled; the front one is current.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// Shared by all event systems, zero when no hook is installed.
uint64_t& InputHook() {
    static uint64_t hook = 0;
    return hook;
}

const bool registered = Runtime::RegisterReset(
    "EventSystem",
    [] {
        Systems().clear();
        InputHook() = 0;
    },
    Runtime::Phase::Engine);

// The frame's touches as pointer events, finger id as pointer id. A Stationary finger sends nothing, and a finger
// that went down before this event system was there lifts without a word to it. The current event system is asked
// again for each touch, since a handler may destroy it or load a scene with another.
void FeedTouches() {
    const int count = Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        EventSystem* events = EventSystem::Current();
        if (events == nullptr) {
            return;
        }
        const Touch touch = Input::GetTouch(i);
        switch (touch.phase) {
            case TouchPhase::Began:
                events->PointerDown(touch.position, touch.fingerId);
                break;
            case TouchPhase::Moved:
                events->PointerMove(touch.position, touch.fingerId);
                break;
            case TouchPhase::Ended:
                if (const PointerEventData* pointer = events->GetPointer(touch.fingerId);
                    pointer != nullptr && pointer->pressed) {
                    events->PointerUp(touch.position, touch.fingerId);
                }
                break;
            case TouchPhase::Canceled:
                events->PointerCancel(touch.fingerId);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
}

// Two presses closer together than this count as a double tap.
constexpr double kMultiClickSeconds = 0.3;

// True at the first component that has the role and is active and enabled.
template <class H> bool CanHandle(const GameObject* object) {
    for (const auto& component : object->Components()) {
        if (dynamic_cast<H*>(component.get()) != nullptr && component->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// Calls every active, enabled handler of the role on the object. A handler may destroy objects or disable
// components, so each is checked again just before its call.
template <class H, class F> bool Execute(GameObject* object, F&& call) {
    if (object == nullptr || object->IsDestroyed()) {
        return false;
    }
    // Collected before any call, since a handler may add or remove components and so change the
    // list being walked. The Ref beside each raw handler pointer tells whether that pointer may
    // still be used.
    std::vector<std::pair<Ref<Component>, H*>> targets;
    for (const auto& component : object->Components()) {
        if (auto* handler = dynamic_cast<H*>(component.get()); handler != nullptr && component->IsActiveAndEnabled()) {
            targets.emplace_back(Ref<Component>(component.get()), handler);
        }
    }
    for (auto& [ref, handler] : targets) {
        if (ref && ref->IsActiveAndEnabled()) {
            call(*handler);
        }
    }
    // Says that handlers were found, even if an earlier one disabled the rest before their turn.
    return !targets.empty();
}

// The nearest object at or above the given one that takes the role; null in gives null out.
template <class H> GameObject* GetEventHandler(GameObject* object) {
    for (GameObject* node = object; node != nullptr; node = node->Parent()) {
        if (CanHandle<H>(node)) {
            return node;
        }
    }
    return nullptr;
}

// Returns a handle: the handler may destroy the object it ran on.
template <class H, class F> Ref<GameObject> ExecuteHierarchy(GameObject* object, F&& call) {
    // Only the nearest object with the role gets the event; its ancestors do not.
    Ref<GameObject> target = GetEventHandler<H>(object);
    if (target) {
        Execute<H>(target.Get(), call);
    }
    return target;
}

// The nearest shared ancestor, which may be one of the two objects. Null when either is null or
// they share no root, and the walks in HandleEnterExit then run to the top.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x != nullptr; x = x->Parent()) {
        for (GameObject* y = b; y != nullptr; y = y->Parent()) {
            if (x == y) {
                return x;
            }
        }
    }
    return nullptr;
}

// Exits from the old object up to (not including) what both share, then enters from the new one up to it.
void HandleEnterExit(PointerEventData& data, GameObject* target) {
    if (target == nullptr || !data.pointerEnter) {
        // When the old object is gone its parents can no longer be walked, so the hovered list is
        // what tells who still needs an exit. It is copied and cleared first because handlers
        // receive the same data.
        auto hovered = data.hovered;
        data.hovered.clear();
        for (auto& ref : hovered) {
            Execute<IPointerExitHandler>(ref.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        }
        if (target == nullptr) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.Get() == target) {
        return;
    }
    Ref<GameObject> next(target);
    // Moving from one button to its sibling in a panel exits the first and enters the second,
    // while the panel hears nothing.
    GameObject* common = FindCommonRoot(data.pointerEnter.Get(), target);
    for (GameObject* node = data.pointerEnter.Get(); node != nullptr && node != common; node = node->Parent()) {
        Ref<GameObject> alive(node);
        Execute<IPointerExitHandler>(node, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        std::erase_if(data.hovered, [&](const Ref<GameObject>& ref) { return !ref || ref.Get() == node; });
        // A destroyed node has no parent left to step to.
        if (!alive) {
            break;
        }
    }
    // An exit handler may have destroyed the new target.
    if (!next) {
        data.pointerEnter = nullptr;
        return;
    }
    data.pointerEnter = next;
    // The chain is recorded before any call, as an enter handler may reparent or destroy part of
    // it. Inner objects are entered before outer ones.
    std::vector<Ref<GameObject>> entered;
    for (GameObject* node = target; node != nullptr && node != common; node = node->Parent()) {
        entered.emplace_back(node);
    }
    for (auto& ref : entered) {
        if (ref) {
            data.hovered.push_back(ref);
            Execute<IPointerEnterHandler>(ref.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        }
    }
}

void ProcessDrag(PointerEventData& data, float threshold) {
    if (!data.IsPointerMoving() || !data.pointerDrag) {
        return;
    }
    if (!data.dragging) {
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100
        // against 100 and starts the drag.
        bool past = (data.pressPosition - data.position).SqrMagnitude() >= threshold * threshold;
        // PointerDown sets useDragThreshold before OnInitializePotentialDrag, so a handler can
        // clear it there to have the drag start on the first move.
        if (data.useDragThreshold && !past) {
            return;
        }
        Execute<IBeginDragHandler>(data.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // A drag taken by another object, such as a scroll area around a button, ends the button's
    // press early and rules out its click. When the same object takes press and drag, it stays
    // pressed and may still be clicked. On later moves pointerPress is already null, so no second
    // up is sent.
    if (data.pointerPress != data.pointerDrag) {
        Ref<GameObject> pressed = data.pointerPress;
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        Execute<IPointerUpHandler>(pressed.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void ReleasePointer(PointerEventData& data, bool allowClick) {
    data.pressed = false;
    // The targets are copied out and the fields cleared before any handler runs, so a handler that
    // causes another release finds nothing left to send. The order is up, click, end of drag, then
    // exits.
    Ref<GameObject> pressed = data.pointerPress;
    Ref<GameObject> clickable = data.pointerClick;
    // A click needs press and release to lead to the same click handler, not to the same graphic.
    // Pressing a button's label and lifting on its icon still counts.
    bool click = allowClick && data.eligibleForClick && clickable &&
                 clickable.Get() == GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.Get());
    // Only a drag that really began gets an end.
    Ref<GameObject> drag = data.dragging ? data.pointerDrag : Ref<GameObject>();
    data.eligibleForClick = false;
    // Kept past the release so that PointerDown can recognise a repeated tap. A press already
    // taken over by a drag leaves the earlier value.
    if (pressed) {
        data.lastPress = pressed;
    }
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerClick = nullptr;
    data.dragging = false;
    data.pointerDrag = nullptr;

    Execute<IPointerUpHandler>(pressed.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (click) {
        Execute<IPointerClickHandler>(clickable.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    Execute<IEndDragHandler>(drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // A finger that lifts is no longer over anything.
    HandleEnterExit(data, nullptr);
}

} // namespace

GameObject* EventSystem::CurrentSelectedGameObject() const {
    return selected.Get();
}

EventSystem* EventSystem::Current() {
    auto& systems = Systems();
    // When the front system is disabled, the next one in line takes over.
    return systems.empty() ? nullptr : systems.front();
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
    // Installed after Input's own hook, which the engine adds first, so the touches are this frame's. Shutdown
    // drops every hook, so a handle from an earlier run may be stale.
    if (uint64_t& hook = InputHook(); hook == 0 || !Engine::HasHook(hook)) {
        hook = Engine::AddHook(FrameHook::Input, FeedTouches);
    }
}

void EventSystem::OnDisable() {
    std::erase(Systems(), this);
    // The hook stays as long as another event system is enabled.
    if (uint64_t& hook = InputHook(); Systems().empty() && hook != 0) {
        Engine::RemoveHook(hook);
        hook = 0;
    }
    // Pressed objects must not stay pressed when no one will send their up.
    Ref<EventSystem> self(this);
    // Taking the map out first keeps the loop valid if a handler reaches this system again, and
    // keeps the data alive while it is released.
    auto held = std::move(pointers);
    pointers.clear();
    for (auto& [id, data] : held) {
        if (data->pressed) {
            // Sends the up but no click, since no finger was lifted.
            ReleasePointer(*data, false);
        }
    }
    // Disabled from inside a selection handler, the call would only be refused with a warning.
    if (self && !selecting) {
        SetSelectedGameObject(nullptr);
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPos) const {
    // Hits follow the draw order, so what is seen on top is what takes the pointer.
    const std::vector<DrawBatch> batches = DrawOrder::CanvasBatches();
    std::vector<RaycastResult> hits;
    // Counts missed graphics too, so depth is the position in the whole draw order. If the first
    // and third of three graphics are hit, the result after the reverse is depth 2, then 0.
    int depth = 0;
    for (const DrawBatch& batch : batches) {
        for (Graphic* graphic : batch.graphics) {
            if (graphic->Raycast(screenPos)) {
                hits.push_back({graphic->GetGameObject(), graphic, screenPos, batch.sortingOrder, depth});
            }
            ++depth;
        }
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

// Answers from the pointer's latest raycast without making a new one; an unknown id gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second->pointerCurrentRaycast.IsValid();
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : it->second.get();
}

// Creates the data on first use and keeps it after a release, which lets the tap count carry over
// to the next press. Callers hold the shared_ptr because OnDisable may empty the map during their
// calls.
std::shared_ptr<PointerEventData> EventSystem::Pointer(int pointerId) {
    auto& slot = pointers[pointerId];
    if (!slot) {
        slot = std::make_shared<PointerEventData>();
        slot->pointerId = pointerId;
    }
    return slot;
}

void EventSystem::UpdateRaycast(PointerEventData& data, Vector2 screenPos) const {
    // Must come before position is overwritten. From (100, 50) to (104, 53) the delta is (4, 3).
    data.delta = screenPos - data.position;
    data.position = screenPos;
    auto hits = RaycastAll(screenPos);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // Selection handlers cannot change the selection themselves; a nested call is refused, not
    // queued.
    if (selecting) {
        Log::Warning("SetSelectedGameObject while a selection is being made; ignored");
        return;
    }
    if (object == selected.Get()) {
        return;
    }
    Ref<EventSystem> self(this);
    Ref<GameObject> next(object);
    selecting = true;
    GameObject* previous = selected.Get();
    // Set before the handlers run, so they already see the new selection.
    selected = object;
    Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    // A null object ends here with only the deselect sent. The deselect handler may also have
    // destroyed the new object or this system.
    if (self && next && selected == next) {
        Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    }
    // The flag is a member, so it is written only while this system exists.
    if (self) {
        selecting = false;
    }
}

void EventSystem::PointerDown(Vector2 screenPos, int pointerId) {
    // A handler may load a scene and take this event system with it: the pointer state is held here, and
    // `self` says whether there is still an event system to go on with.
    Ref<EventSystem> self(this);
    auto hold = Pointer(pointerId);
    PointerEventData& data = *hold;
    if (data.pressed) {
        Log::Warning("Pointer {} pressed again without a release; releasing the first press", pointerId);
        ReleasePointer(data, false);
        if (!self) {
            return;
        }
    }
    UpdateRaycast(data, screenPos);
    // The jump from where this pointer last was is not movement.
    data.delta = {};
    data.pressed = true;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.used = false;
    data.pressPosition = screenPos;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    Ref<GameObject> current = data.pointerCurrentRaycast.gameObject;

    // Pressing anything that is not the selected object (or empty space) drops the selection.
    if (GetEventHandler<ISelectHandler>(current.Get()) != selected.Get()) {
        SetSelectedGameObject(nullptr);
    }
    // Hover is brought up to date before the down is sent, as a finger arrives without a move
    // first.
    if (self) {
        HandleEnterExit(data, current.Get());
    }
    if (!self) {
        return;
    }

    Ref<GameObject> pressed =
        ExecuteHierarchy<IPointerDownHandler>(current.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    Ref<GameObject> clickable = GetEventHandler<IPointerClickHandler>(current.Get());
    // An object that only takes clicks still counts as pressed, so repeated taps on it are counted
    // too.
    if (!pressed) {
        pressed = clickable;
    }
    double now = Time::UnscaledTime();
    // Presses on one object at 1.0, 1.2 and 1.4 seconds count 1, 2 and 3, because each is measured
    // from the one before. Another at 1.8 starts again at 1.
    if (pressed && pressed == data.lastPress && now - data.clickTime < kMultiClickSeconds) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.pointerClick = clickable;
    data.rawPointerPress = current;
    if (!self) {
        return;
    }

    // The drag target is fixed at the press; moving over other objects does not change it.
    data.pointerDrag = GetEventHandler<IDragHandler>(current.Get());
    Execute<IInitializePotentialDragHandler>(
        data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::PointerMove(Vector2 screenPos, int pointerId) {
    Ref<EventSystem> self(this);
    auto hold = Pointer(pointerId);
    PointerEventData& data = *hold;
    UpdateRaycast(data, screenPos);
    // Read before the handlers run, as they may destroy this system.
    float threshold = static_cast<float>(pixelDragThreshold);
    HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
    // Without a press the move only updates hover.
    if (self && data.pressed) {
        ProcessDrag(data, threshold);
    }
}

void EventSystem::PointerUp(Vector2 screenPos, int pointerId) {
    Ref<EventSystem> self(this);
    auto hold = Pointer(pointerId);
    PointerEventData& data = *hold;
    if (!data.pressed) {
        Log::Warning("Pointer {} released without a press; ignored", pointerId);
        return;
    }
    UpdateRaycast(data, screenPos);
    // The lift may be the first sign that the finger moved, so the last stretch can still start a
    // drag and cost the press its click.
    if (data.pointerDrag && data.IsPointerMoving()) {
        ProcessDrag(data, static_cast<float>(pixelDragThreshold));
    }
    if (self) {
        ReleasePointer(data, true);
    }
}

void EventSystem::PointerCancel(int pointerId) {
    // Looked up with find, so cancelling an unknown finger creates no data.
    auto it = pointers.find(pointerId);
    if (it == pointers.end() || !it->second->pressed) {
        return;
    }
    // Holds the data in case a handler disables this system and empties the map.
    auto hold = it->second;
    ReleasePointer(*hold, false);
}

void EventSystem::Click(Vector2 screenPos, int pointerId) {
    Ref<EventSystem> self(this);
    PointerDown(screenPos, pointerId);
    // The down handlers may have destroyed this system, and then no up follows.
    if (self) {
        PointerUp(screenPos, pointerId);
    }
}

const FieldList<EventSystem>& EventSystem::Fields() {
    static const auto list = FieldList<EventSystem>().Add("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    return list;
}

} // namespace engine
