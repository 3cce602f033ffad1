/*
 * Collects dirty layout roots in one shared queue and runs the layout passes over them. Marking a
 * rect climbs through its layout-group parents to a root and queues that root once; RebuildDirty
 * then drains the queue, taking the root with the fewest ancestors each time. This path and the
 * immediate one both end in Rebuild, which walks the subtree four times. While it runs, the shared
 * state names its root, so marks raised by its own size changes are dropped instead of queuing it
 * again.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct RebuildState {
    std::vector<Ref<RectTransform>> pending;
    RectTransform* current = nullptr; // the root being rebuilt now
    int depth = 0;                    // nested immediate rebuilds
};

RebuildState& S() {
    static RebuildState state;
    return state;
}

const bool registered = Runtime::RegisterReset(
    "LayoutRebuilder", [] { S() = RebuildState{}; }, Runtime::Phase::Engine);

template <class T> std::vector<T*> Active(const GameObject* object) {
    std::vector<T*> out;
    for (const auto& component : object->Components()) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && component->IsActiveAndEnabled()) {
            out.push_back(typed);
        }
    }
    return out;
}

// Unlike Active, this also counts disabled components: a disabled layout group still lets
// PerformCalculation reach its children, though PerformControl ignores it.
template <class T> bool HasAny(const GameObject* object) {
    return std::any_of(object->Components().begin(), object->Components().end(),
                       [](const auto& c) { return dynamic_cast<T*>(c.get()) != nullptr; });
}

bool ValidLayoutGroup(const RectTransform* rect) {
    return rect != nullptr && rect->GetGameObject()->ActiveInHierarchy() &&
           !Active<ILayoutGroup>(rect->GetGameObject()).empty();
}

bool ValidController(const RectTransform* rect) {
    return rect != nullptr && rect->GetGameObject()->ActiveInHierarchy() &&
           !Active<ILayoutController>(rect->GetGameObject()).empty();
}

// Climbs while the parent has an active layout group and stops at the first gap, even if there are
// groups above it. With groups on A and B in A > B > C, marking C gives A. If B had no group, C
// would be its own root, or give null unless C itself has an active controller.
RectTransform* LayoutRootOf(RectTransform* rect) {
    RectTransform* root = rect;
    while (auto* parent = dynamic_cast<RectTransform*>(root->Parent())) {
        if (!ValidLayoutGroup(parent)) {
            break;
        }
        root = parent;
    }
    if (root == rect && !ValidController(rect)) {
        return nullptr;
    }
    return root;
}

template <class Call> void PerformCalculation(RectTransform* rect, const Call& call) {
    GameObject* object = rect->GetGameObject();
    if (!object->ActiveInHierarchy()) {
        return;
    }
    auto elements = Active<ILayoutElement>(object);
    // A rect with no layout roles cannot depend on its children's sizes, so its subtree has nothing to give.
    if (elements.empty() && !HasAny<ILayoutGroup>(object)) {
        return;
    }
    for (int i = 0; i < rect->ChildCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(rect->GetChild(i))) {
            PerformCalculation(child, call);
        }
    }
    // The calls wait until the recursion is done, so a parent that sums its children reads values
    // computed in this same pass.
    for (ILayoutElement* element : elements) {
        call(*element);
    }
}

template <class Call> void PerformControl(RectTransform* rect, const Call& call) {
    GameObject* object = rect->GetGameObject();
    if (!object->ActiveInHierarchy()) {
        return;
    }
    auto controllers = Active<ILayoutController>(object);
    // A rect without an active controller ends the walk, so controllers below it are not reached
    // from this root; LayoutRootOf stops at the same gap and makes them roots of their own.
    if (controllers.empty()) {
        return;
    }
    // Fitting the own rect first gives the groups on the same object their final size to fill.
    for (ILayoutController* controller : controllers) {
        if (dynamic_cast<ILayoutSelfController*>(controller) != nullptr) {
            call(*controller);
        }
    }
    for (ILayoutController* controller : controllers) {
        if (dynamic_cast<ILayoutSelfController*>(controller) == nullptr) {
            call(*controller);
        }
    }
    for (int i = 0; i < rect->ChildCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(rect->GetChild(i))) {
            PerformControl(child, call);
        }
    }
}

// Both width passes finish before the height passes start, so a height may depend on the final
// width, as it does for wrapped text.
void Rebuild(RectTransform* root) {
    auto& s = S();
    // Kept so that an immediate rebuild started inside a layout callback hands the state back to
    // the rebuild around it.
    RectTransform* outer = s.current;
    s.current = root;
    ++s.depth;
    PerformCalculation(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    PerformControl(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    PerformCalculation(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    PerformControl(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
    --s.depth;
    s.current = outer;
}

int Depth(const Transform* t) {
    int depth = 0;
    for (const Transform* p = t->Parent(); p != nullptr; p = p->Parent()) {
        ++depth;
    }
    return depth;
}

// A layout that keeps dirtying itself (a fitter fighting a group) must not stall the frame.
constexpr int kMaxRebuildsPerFrame = 256;

} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root == nullptr || root->IsDestroyed()) {
        return;
    }
    Rebuild(root);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (rect == nullptr || rect->IsDestroyed()) {
        return;
    }
    RectTransform* root = LayoutRootOf(rect);
    auto& s = S();
    // Sizes the running rebuild sets come back here; that root is being laid out already.
    if (root == nullptr || root == s.current) {
        return;
    }
    for (const auto& ref : s.pending) {
        if (ref.Get() == root) {
            return;
        }
    }
    s.pending.emplace_back(root);
}

void LayoutRebuilder::RebuildDirty() {
    auto& s = S();
    int rebuilds = 0;
    while (!s.pending.empty()) {
        std::erase_if(s.pending, [](const Ref<RectTransform>& ref) { return !ref; });
        if (s.pending.empty()) {
            break;
        }
        // Rebuilding a parent may resize and mark deeper roots, so going from the top avoids
        // laying them out too early. Equal depths go in queue order.
        auto shallowest = std::min_element(s.pending.begin(), s.pending.end(), [](const auto& a, const auto& b) {
            return Depth(a.Get()) < Depth(b.Get());
        });
        RectTransform* root = shallowest->Get();
        s.pending.erase(shallowest);
        // The 257th root has left the queue but is not rebuilt, so it is put back and counted by
        // the + 1: with two others queued, the warning says 3.
        if (++rebuilds > kMaxRebuildsPerFrame) {
            Log::Warning("Layout did not settle this frame; {} roots left for the next", s.pending.size() + 1);
            s.pending.emplace_back(root);
            break;
        }
        Rebuild(root);
    }
}

bool LayoutRebuilder::IsRebuilding() {
    return S().depth > 0;
}

// Counts live handles only, since a destroyed root stays in the queue until RebuildDirty sweeps it
// out.
int LayoutRebuilder::PendingCount() {
    auto& pending = S().pending;
    return static_cast<int>(std::count_if(pending.begin(), pending.end(), [](const auto& r) { return r.IsAlive(); }));
}

} // namespace engine
