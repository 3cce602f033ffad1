/*
 * Turns anchors, pivot and sizeDelta into a cached size and a local position, and keeps both
 * current when any of them or the parent changes. Setters for those values go through ChangeRect,
 * which records the anchored positions of the rect and its children, applies the change and lets
 * Reapply rebuild the geometry from the record. Reapply recurses into children whose parent rect
 * changed and marks resized rects for layout. The offset, inset and size helpers are built on
 * these setters, so they share the same finite-value check and propagation.
 */
#include "engine/ui/RectTransform.h"

#include "engine/assets/MathCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutRebuilder.h"

#include <cmath>

namespace engine {
namespace {

bool IsFinite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A NaN in a rect spreads to every child and every hit test; refuse it where it enters.
bool Accept(Vector2 value, const char* what, const RectTransform& rect) {
    if (IsFinite(value)) {
        return true;
    }
    Log::Warning("RectTransform {}: ignored a non-finite {}", rect.GetGameObject()->Name(), what);
    return false;
}

float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void Put(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

} // namespace

RectTransform::RectTransform() = default;

// Without a RectTransform parent, null included, the anchor box is empty and the size is sizeDelta
// alone.
Rect RectTransform::ParentRectOf(const Transform* parent) {
    if (const auto* rect = dynamic_cast<const RectTransform*>(parent)) {
        return rect->GetRect();
    }
    return {};
}

Vector2 RectTransform::ParentSize() const {
    return ParentRectOf(Parent()).Size();
}

// Gives the point in the parent's space from which the anchored position is measured. For a parent
// spanning x -200 to 200, anchors 0.25 to 0.75 and pivot 0.25, the box starts at -100, is 200
// wide, and the result is -50.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    Vector2 boxMin{parentRect.x + parentRect.width * anchorMin.x, parentRect.y + parentRect.height * anchorMin.y};
    Vector2 boxSize{parentRect.width * (anchorMax.x - anchorMin.x), parentRect.height * (anchorMax.y - anchorMin.y)};
    return {boxMin.x + boxSize.x * pivot.x, boxMin.y + boxSize.y * pivot.y};
}

// A parent width of 400, anchors 0.25 to 0.75 and a sizeDelta of 20 give 200 + 20 = 220.
Vector2 RectTransform::ComputeSize() const {
    Vector2 parentSize = ParentSize();
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vector2 RectTransform::AnchoredPosition() const {
    Vector3 local = LocalPosition();
    Vector2 ref = AnchorReference(ParentRectOf(Parent()));
    return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    if (!Accept(value, "anchored position", *this)) {
        return;
    }
    Vector2 ref = AnchorReference(ParentRectOf(Parent()));
    SetLocalPosition({ref.x + value.x, ref.y + value.y, LocalPosition().z});
}

Rect RectTransform::GetRect() const {
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Must run before this rect changes: a child's anchored position is derived from its parent's
// current rect, so reading it later would mix the old local position with the new rect.
std::vector<RectTransform::ChildAnchor> RectTransform::CaptureChildren() const {
    std::vector<ChildAnchor> out;
    int count = ChildCount();
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) {
            out.push_back({child, child->AnchoredPosition()});
        }
    }
    return out;
}

// The caller passes the anchored position and the children's positions as they were before the
// change. The size comes first, then the local position that restores the anchored one under the
// new anchors and pivot.
void RectTransform::Reapply(Vector2 anchored, const std::vector<ChildAnchor>& children, const Rect& oldRect) {
    size = ComputeSize();
    Vector2 ref = AnchorReference(ParentRectOf(Parent()));
    SetLocalPosition({ref.x + anchored.x, ref.y + anchored.y, LocalPosition().z});
    Rect now = GetRect();
    // An equal rect means the children's reference points have not moved, so the walk stops here;
    // they follow a mere shift through the transform hierarchy. A pivot change does alter the rect
    // and goes on to the children, but without a layout mark, as the size is the same.
    if (now == oldRect) {
        return;
    }
    for (const ChildAnchor& entry : children) {
        RectTransform* child = entry.child;
        // The arguments are read before the child's cached size is updated, so its own children
        // are still captured against its old rect.
        child->Reapply(entry.anchoredPosition, child->CaptureChildren(), child->GetRect());
    }
    if (now.Size() != oldRect.Size()) {
        LayoutRebuilder::MarkLayoutForRebuild(this);
    }
}

template <class F> void RectTransform::ChangeRect(F&& mutate) {
    Vector2 anchored = AnchoredPosition();
    auto children = CaptureChildren();
    Rect old = GetRect();
    mutate();
    Reapply(anchored, children, old);
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (value != anchorMin && Accept(value, "anchor", *this)) {
        ChangeRect([&] { anchorMin = value; });
    }
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (value != anchorMax && Accept(value, "anchor", *this)) {
        ChangeRect([&] { anchorMax = value; });
    }
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if ((min != anchorMin || max != anchorMax) && Accept(min, "anchor", *this) && Accept(max, "anchor", *this)) {
        ChangeRect([&] {
            anchorMin = min;
            anchorMax = max;
        });
    }
}

// The anchored position is kept, so the rect itself shifts: with point anchors and width 100,
// going from pivot 0.5 to 0 moves its span from -50..50 to 0..100 around the same local position.
void RectTransform::SetPivot(Vector2 value) {
    if (value != pivot && Accept(value, "pivot", *this)) {
        ChangeRect([&] { pivot = value; });
    }
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value != sizeDelta && Accept(value, "size", *this)) {
        ChangeRect([&] { sizeDelta = value; });
    }
}

Vector2 RectTransform::OffsetMin() const {
    Vector2 a = AnchoredPosition();
    return {a.x - sizeDelta.x * pivot.x, a.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::OffsetMax() const {
    Vector2 a = AnchoredPosition();
    return {a.x + sizeDelta.x * (1 - pivot.x), a.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner while the upper-right one stays. With sizeDelta 100, pivot 0.5 and
// anchored position 0, the offsets are -50 and 50; setting the minimum to -30 gives offset 20,
// sizeDelta 80 and position 10, so the offsets become -30 and 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    if (!Accept(value, "offset", *this)) {
        return;
    }
    Vector2 offset = value - OffsetMin();
    Vector2 anchored = AnchoredPosition();
    SetSizeDelta(sizeDelta - offset);
    SetAnchoredPosition({anchored.x + offset.x * (1 - pivot.x), anchored.y + offset.y * (1 - pivot.y)});
}

void RectTransform::SetOffsetMax(Vector2 value) {
    if (!Accept(value, "offset", *this)) {
        return;
    }
    Vector2 offset = value - OffsetMax();
    Vector2 anchored = AnchoredPosition();
    SetSizeDelta(sizeDelta + offset);
    // Growth at the upper-right corner moves the pivot by its own fraction of the offset, which
    // keeps OffsetMin where it was.
    SetAnchoredPosition({anchored.x + offset.x * pivot.x, anchored.y + offset.y * pivot.y});
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vector3{r.XMin(), r.YMin()}, Vector3{r.XMin(), r.YMax()}, Vector3{r.XMax(), r.YMax()},
            Vector3{r.XMax(), r.YMin()}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    for (Vector3& corner : corners) {
        corner = TransformPoint(corner);
    }
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    int a = axis == Axis::Horizontal ? 0 : 1;
    Vector2 next = sizeDelta;
    // For a parent 400 wide with anchors 0 to 1, a wanted width of 300 stores -100, which
    // ComputeSize turns back into 300.
    Put(next, a, value - Get(ParentSize(), a) * (Get(anchorMax, a) - Get(anchorMin, a)));
    SetSizeDelta(next);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float value) {
    int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 min = anchorMin;
    Vector2 max = anchorMax;
    // Equal anchors make the box zero-sized on this axis, so the sizeDelta set below is the full
    // size. The other axis keeps its values.
    Put(min, a, anchor);
    Put(max, a, anchor);
    SetAnchors(min, max);
    Vector2 delta = sizeDelta;
    Put(delta, a, value);
    SetSizeDelta(delta);
    Vector2 position = AnchoredPosition();
    float p = Get(pivot, a);
    // With inset 10, size 100 and pivot 0.5, the left edge gives 10 + 50 = 60 and the right edge
    // -10 - 50 = -60.
    Put(position, a, fromEnd ? -inset - value * (1 - p) : inset + value * p);
    SetAnchoredPosition(position);
}

Vector2 RectTransform::WorldToLocalPoint(Vector2 world) const {
    return InverseTransformPoint(Vector3{world});
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    // A zero scale anywhere above collapses the rect; nothing can be on it.
    Vector3 scale = LossyScale();
    if (scale.x == 0 || scale.y == 0) {
        return false;
    }
    // Testing in the rect's own space keeps the comparison axis-aligned even when the rect is
    // rotated.
    Vector2 p = WorldToLocalPoint(world);
    Rect r = GetRect();
    return p.x >= r.XMin() && p.x <= r.XMax() && p.y >= r.YMin() && p.y <= r.YMax();
}

void RectTransform::OnTransformParentChanged(Transform* oldParent, bool worldPositionStays) {
    // Staying in place in the world means the new local position is the truth; otherwise the rect keeps its
    // placement relative to the anchors, so a UI template lands where it was authored.
    Vector3 local = LocalPosition();
    Rect parentRect = worldPositionStays ? ParentRectOf(Parent()) : ParentRectOf(oldParent);
    Vector2 ref = AnchorReference(parentRect);
    Vector2 anchored{local.x - ref.x, local.y - ref.y};
    // The cached size still belongs to the old parent here, so the children are captured against
    // the rect they were placed in.
    Reapply(anchored, CaptureChildren(), GetRect());
}

const FieldList<RectTransform>& RectTransform::Fields() {
    static const auto list =
        FieldList<RectTransform>()
            // Anchors and pivot first: each setter keeps the anchored position, which is read last.
            .Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
            .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
            .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
            .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
            .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
            .Property("euler", &RectTransform::LocalEulerAngles, &RectTransform::SetLocalEulerAngles)
            .Property("scale", &RectTransform::LocalScale, &RectTransform::SetLocalScale);
    return list;
}

} // namespace engine
