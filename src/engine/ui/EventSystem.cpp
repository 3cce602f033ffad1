#include "engine/ui/EventSystem.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// Two presses closer together than this count as a double tap.
constexpr double kMultiClickSeconds = 0.3;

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
    return !targets.empty();
}

template <class H> GameObject* GetEventHandler(GameObject* object) {
    for (GameObject* node = object; node != nullptr; node = node->Parent()) {
        if (CanHandle<H>(node)) {
            return node;
        }
    }
    return nullptr;
}

template <class H, class F> GameObject* ExecuteHierarchy(GameObject* object, F&& call) {
    GameObject* target = GetEventHandler<H>(object);
    if (target != nullptr) {
        Execute<H>(target, call);
    }
    return target;
}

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

// What one canvas (or a nested canvas that overrides sorting) draws, in hierarchy order.
struct DrawBatch {
    int sortingOrder = 0;
    int sequence = 0;
    std::vector<Graphic*> graphics;
};

void CollectBatch(GameObject* node, const Canvas* owner, size_t batchIndex, std::vector<DrawBatch>& batches) {
    for (const auto& component : node->Components()) {
        auto* canvas = dynamic_cast<Canvas*>(component.get());
        if (canvas != nullptr && canvas != owner && canvas->overrideSorting && canvas->IsActiveAndEnabled()) {
            DrawBatch nested;
            nested.sortingOrder = canvas->sortingOrder;
            nested.sequence = static_cast<int>(batches.size());
            batches.push_back(std::move(nested));
            CollectBatch(node, canvas, batches.size() - 1, batches);
            return;
        }
    }
    for (const auto& component : node->Components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get());
            graphic != nullptr && graphic->IsActiveAndEnabled()) {
            batches[batchIndex].graphics.push_back(graphic);
        }
    }
    for (const auto& child : node->Children()) {
        if (child->ActiveSelf()) {
            CollectBatch(child.get(), owner, batchIndex, batches);
        }
    }
}

// Position of an object among all loaded objects, for ordering root canvases of equal sorting order.
std::vector<int> HierarchyKey(const GameObject* object) {
    std::vector<int> key;
    for (const GameObject* node = object; node != nullptr; node = node->Parent()) {
        key.push_back(node->GetTransform()->GetSiblingIndex());
    }
    auto scenes = SceneManager::LoadedScenes();
    auto it = std::find(scenes.begin(), scenes.end(), object->GetScene());
    key.push_back(static_cast<int>(it - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

} // namespace

GameObject* EventSystem::CurrentSelectedGameObject() const {
    return selected.Get();
}

EventSystem* EventSystem::Current() {
    auto& systems = Systems();
    return systems.empty() ? nullptr : systems.front();
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(Systems(), this);
    // Pressed objects must not stay pressed when no one will send their up.
    for (auto& [id, data] : pointers) {
        if (data.pressed) {
            Release(data, false);
        }
    }
    pointers.clear();
    SetSelectedGameObject(nullptr);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPos) const {
    std::vector<std::pair<std::vector<int>, Canvas*>> roots;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) {
            roots.emplace_back(HierarchyKey(canvas->GetGameObject()), canvas);
        }
    }
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder) {
            return a.second->sortingOrder < b.second->sortingOrder;
        }
        return a.first < b.first;
    });

    std::vector<DrawBatch> batches;
    for (auto& [key, canvas] : roots) {
        DrawBatch batch;
        batch.sortingOrder = canvas->sortingOrder;
        batch.sequence = static_cast<int>(batches.size());
        batches.push_back(std::move(batch));
        CollectBatch(canvas->GetGameObject(), canvas, batches.size() - 1, batches);
    }
    std::stable_sort(batches.begin(), batches.end(), [](const DrawBatch& a, const DrawBatch& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
    });

    std::vector<RaycastResult> hits;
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

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.pointerCurrentRaycast.IsValid();
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

PointerEventData& EventSystem::Pointer(int pointerId) {
    auto [it, inserted] = pointers.try_emplace(pointerId);
    if (inserted) {
        it->second.pointerId = pointerId;
    }
    return it->second;
}

void EventSystem::UpdateRaycast(PointerEventData& data, Vector2 screenPos) {
    data.delta = screenPos - data.position;
    data.position = screenPos;
    auto hits = RaycastAll(screenPos);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selecting) {
        Log::Warning("SetSelectedGameObject while a selection is being made; ignored");
        return;
    }
    if (object == selected.Get()) {
        return;
    }
    selecting = true;
    GameObject* previous = selected.Get();
    selected = object;
    Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (selected.Get() == object) {
        Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    }
    selecting = false;
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* target) {
    if (target == nullptr || !data.pointerEnter) {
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
    GameObject* common = FindCommonRoot(data.pointerEnter.Get(), target);
    // Exits from the old object up to (not including) what both share, then enters from the new one up to it.
    for (GameObject* node = data.pointerEnter.Get(); node != nullptr && node != common; node = node->Parent()) {
        Ref<GameObject> alive(node);
        Execute<IPointerExitHandler>(node, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        std::erase_if(data.hovered, [&](const Ref<GameObject>& ref) { return ref.Get() == node || !ref; });
        if (!alive) {
            break;
        }
    }
    data.pointerEnter = target;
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

void EventSystem::PointerDown(Vector2 screenPos, int pointerId) {
    PointerEventData& data = Pointer(pointerId);
    if (data.pressed) {
        Log::Warning("Pointer {} pressed again without a release; releasing the first press", pointerId);
        Release(data, false);
    }
    UpdateRaycast(data, screenPos);
    data.delta = {};
    data.pressed = true;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.used = false;
    data.pressPosition = screenPos;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    GameObject* current = data.pointerCurrentRaycast.gameObject.Get();

    // Pressing anything that is not the selected object (or empty space) drops the selection.
    if (GetEventHandler<ISelectHandler>(current) != selected.Get()) {
        SetSelectedGameObject(nullptr);
    }
    HandleEnterExit(data, current);

    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    GameObject* clickable = GetEventHandler<IPointerClickHandler>(current);
    if (pressed == nullptr) {
        pressed = clickable;
    }
    double now = Time::UnscaledTime();
    if (pressed != nullptr && pressed == data.lastPress.Get() && now - data.clickTime < kMultiClickSeconds) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.pointerClick = clickable;
    data.rawPointerPress = current;

    data.pointerDrag = GetEventHandler<IDragHandler>(current);
    Execute<IInitializePotentialDragHandler>(
        data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::PointerMove(Vector2 screenPos, int pointerId) {
    PointerEventData& data = Pointer(pointerId);
    UpdateRaycast(data, screenPos);
    HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
    if (data.pressed) {
        ProcessDrag(data);
    }
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) {
        return;
    }
    if (!data.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        bool past = (data.pressPosition - data.position).SqrMagnitude() >= threshold * threshold;
        if (data.useDragThreshold && !past) {
            return;
        }
        Execute<IBeginDragHandler>(data.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    if (data.pointerPress != data.pointerDrag) {
        Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(Vector2 screenPos, int pointerId) {
    PointerEventData& data = Pointer(pointerId);
    if (!data.pressed) {
        Log::Warning("Pointer {} released without a press; ignored", pointerId);
        return;
    }
    UpdateRaycast(data, screenPos);
    if (data.pointerDrag && data.IsPointerMoving()) {
        ProcessDrag(data);
    }
    Release(data, true);
}

void EventSystem::PointerCancel(int pointerId) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end() || !it->second.pressed) {
        return;
    }
    Release(it->second, false);
}

void EventSystem::Release(PointerEventData& data, bool allowClick) {
    data.pressed = false;
    GameObject* pressed = data.pointerPress.Get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickUnder = GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.Get());
    if (allowClick && data.eligibleForClick && data.pointerClick && data.pointerClick.Get() == clickUnder) {
        Execute<IPointerClickHandler>(clickUnder, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    data.eligibleForClick = false;
    if (pressed != nullptr) {
        data.lastPress = pressed;
    }
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerClick = nullptr;
    if (data.pointerDrag && data.dragging) {
        Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.dragging = false;
    data.pointerDrag = nullptr;
    // A finger that lifts is no longer over anything.
    HandleEnterExit(data, nullptr);
}

void EventSystem::Click(Vector2 screenPos, int pointerId) {
    PointerDown(screenPos, pointerId);
    PointerUp(screenPos, pointerId);
}

} // namespace engine
