#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <array>
#include <string_view>
#include <vector>

namespace engine {

// The transform of a UI object: a rect placed relative to its parent's rect.
//
// The anchors (0..1 of the parent rect) mark a box in the parent; the rect's size is that box's size plus
// sizeDelta, and anchoredPosition is where the pivot sits relative to the box's point at the pivot fraction.
// The Transform's local position stays the stored truth, as on the platform, so game code that moves a UI object
// through the Transform API keeps working; anchoredPosition is read back from it. When a parent's rect changes,
// children keep their anchoredPosition and their local positions follow.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform();
    std::string_view TypeName() const override { return "RectTransform"; }
    static const FieldList<RectTransform>& Fields();

    Vector2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vector2 value);
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return pivot; }
    void SetPivot(Vector2 value);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 value);
    // Lower-left and upper-right corners relative to the anchor box's corners.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 value);

    // The rect in its own space: the pivot is the origin.
    Rect GetRect() const;
    // Corners in order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    // Through the whole hierarchy; under a screen-space canvas these are screen pixels.
    std::array<Vector3, 4> GetWorldCorners() const;

    // Keeps the anchors and pivot; sizeDelta takes what the anchor box does not give.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent and places the rect inset from it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // World (screen) point to this rect's own space, and whether that point lies on the rect (edges included).
    Vector2 WorldToLocalPoint(Vector2 world) const;
    bool ContainsWorldPoint(Vector2 world) const;

    // Size of the parent's rect, zero when the parent is not a RectTransform.
    Vector2 ParentSize() const;

protected:
    void OnTransformParentChanged(Transform* oldParent, bool worldPositionStays) override;

private:
    struct ChildAnchor {
        RectTransform* child;
        Vector2 anchoredPosition;
    };

    static Rect ParentRectOf(const Transform* parent);
    Vector2 AnchorReference(const Rect& parentRect) const;
    Vector2 ComputeSize() const;
    std::vector<ChildAnchor> CaptureChildren() const;
    // Recomputes size and local position after an anchor, pivot, size or parent change; children keep their
    // anchored positions.
    void Reapply(Vector2 anchored, const std::vector<ChildAnchor>& children, const Rect& oldRect);
    template <class F> void ChangeRect(F&& mutate);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 size{100, 100}; // cached: anchor box plus sizeDelta
};

} // namespace engine
