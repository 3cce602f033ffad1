/*
 * Keeps root canvases fitted to the screen and answers which canvas governs an object. Enabled
 * canvases share one registry, whose first member installs a pre-render hook and a resolution
 * listener and whose last one removes them. Both lead to ForceUpdateCanvases, which sizes the
 * roots and then runs the layouts. Parent, root and sorting lookups walk the hierarchy on each
 * call, so reparenting needs no notification.
 */
#include "engine/ui/Canvas.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Zero in either handle means not installed; OnEnable and OnDisable rely on that.
struct CanvasRegistry {
    std::vector<Canvas*> canvases;
    uint64_t hook = 0;
    EventHandle screenHandler = 0;
};

CanvasRegistry& R() {
    static CanvasRegistry registry;
    return registry;
}

// The engine's reset drops the hook and the screen's reset its listeners, so the handles go with them.
const bool registered = Runtime::RegisterReset(
    "Canvas", [] { R() = CanvasRegistry{}; }, Runtime::Phase::Engine);

} // namespace

const std::vector<Canvas*>& Canvas::ActiveCanvases() {
    return R().canvases;
}

// Null when the object has a plain Transform, which UpdateRootRect checks for.
RectTransform* Canvas::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

Canvas* Canvas::Of(const GameObject* object) {
    // A disabled or inactive canvas is passed over and the search goes on upward.
    for (const GameObject* node = object; node != nullptr; node = node->Parent()) {
        for (Canvas* canvas : node->GetComponents<Canvas>()) {
            if (canvas->IsActiveAndEnabled()) {
                return canvas;
            }
        }
    }
    return nullptr;
}

Canvas* Canvas::ParentCanvas() const {
    // Starting at the parent keeps a canvas from finding itself, which would make RootCanvas loop
    // forever.
    return Of(GetGameObject()->Parent());
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    while (Canvas* parent = root->ParentCanvas()) {
        root = parent;
    }
    return root;
}

float Canvas::ScaleFactor() {
    return RootCanvas()->scaleFactor;
}

int Canvas::EffectiveSortingOrder() {
    Canvas* canvas = this;
    // Stops at the nearest canvas that overrides sorting, or at the root. A plain canvas inside an
    // overriding one with order 5 gets 5, whatever its own sortingOrder says.
    while (!canvas->overrideSorting) {
        Canvas* parent = canvas->ParentCanvas();
        if (parent == nullptr) {
            break;
        }
        canvas = parent;
    }
    return canvas->sortingOrder;
}

float Canvas::ReferencePixelsPerUnit() {
    auto* scaler = RootCanvas()->GetComponent<CanvasScaler>();
    return scaler != nullptr && scaler->Enabled() && scaler->referencePixelsPerUnit > 0 ? scaler->referencePixelsPerUnit
                                                                                        : 100.0f;
}

void Canvas::UpdateRootRect() {
    if (!IsActiveAndEnabled() || !IsRootCanvas()) {
        return;
    }
    RectTransform* rect = GetRectTransform();
    if (rect == nullptr) {
        // This runs every frame, so the error is logged once per canvas.
        if (!warnedNoRect) {
            Log::Error("Canvas {} has no RectTransform; create it with GameObject::CreateWith<RectTransform>", Name());
            warnedNoRect = true;
        }
        return;
    }
    auto* scaler = GetComponent<CanvasScaler>();
    Vector2 screen = CanvasScaler::ScreenSize();
    if (scaler != nullptr && scaler->Enabled()) {
        scaleFactor = scaler->ComputeScaleFactor(screen);
    }
    // Written as a negated comparison so that NaN is caught too. The value is a divisor below.
    if (!(scaleFactor > 0) || !std::isfinite(scaleFactor)) {
        Log::Warning("Canvas {}: scale factor {} is not positive; using 1", Name(), scaleFactor);
        scaleFactor = 1;
    }
    // With both anchors on one point the size delta is the whole size. A 1080x2400 screen at
    // factor 2 gives a rect of 540x1200 units scaled by 2, centred on pixel (540, 1200), so its
    // lower-left corner lands on the origin.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(screen / scaleFactor);
    rect->SetLocalScale({scaleFactor, scaleFactor, 1});
    rect->SetAnchoredPosition(screen / 2);
}

void Canvas::ForceUpdateCanvases() {
    // Iterates over a copy, so a canvas enabled or disabled during the loop cannot invalidate the
    // iteration.
    auto snapshot = R().canvases;
    for (Canvas* canvas : snapshot) {
        canvas->UpdateRootRect();
    }
    // Layouts come after the roots because they depend on the canvas size set above.
    LayoutGroup::MarkChangedGroups();
    LayoutRebuilder::RebuildDirty();
}

void Canvas::OnEnable() {
    auto& r = R();
    r.canvases.push_back(this);
    if (r.hook == 0) {
        r.hook = Engine::AddHook(FrameHook::PreRender, [] { Canvas::ForceUpdateCanvases(); });
    }
    if (r.screenHandler == 0) {
        r.screenHandler = Screen::resolutionChanged.Add([] { Canvas::ForceUpdateCanvases(); });
    }
    // Sized at once, without waiting for the next pre-render hook.
    UpdateRootRect();
}

void Canvas::OnDisable() {
    auto& r = R();
    std::erase(r.canvases, this);
    if (r.canvases.empty() && r.hook != 0) {
        Engine::RemoveHook(r.hook);
        r.hook = 0;
    }
    if (r.canvases.empty() && r.screenHandler != 0) {
        Screen::resolutionChanged.Remove(r.screenHandler);
        r.screenHandler = 0;
    }
}

const FieldList<Canvas>& Canvas::Fields() {
    static const auto list = FieldList<Canvas>()
                                 .Add("sortingOrder", &Canvas::sortingOrder)
                                 .Add("overrideSorting", &Canvas::overrideSorting)
                                 .Add("scaleFactor", &Canvas::scaleFactor);
    return list;
}

} // namespace engine
