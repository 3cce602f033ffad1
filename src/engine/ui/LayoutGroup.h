#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class RectTransform;

// Base of the layout groups: collects the active children that take part in layout (inactive ones and those
// whose LayoutElement ignores layout are skipped), keeps the totals they add up to, and places a child along
// one axis. Children are anchored to the group's top-left corner while placed.
//
// Settings change through setters so the group can ask for a rebuild; adding, removing, reordering or
// (de)activating children is noticed by the canvas update, once a frame.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    // The fields every subclass lists, through FieldList::Include.
    static const FieldList<LayoutGroup>& Fields();
    const RectOffset& Padding() const { return padding; }
    void SetPadding(RectOffset value);
    TextAnchor ChildAlignment() const { return childAlignment; }
    void SetChildAlignment(TextAnchor value);

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin[0]; }
    float PreferredWidth() const override { return totalPreferred[0]; }
    float FlexibleWidth() const override { return totalFlexible[0]; }
    float MinHeight() const override { return totalMin[1]; }
    float PreferredHeight() const override { return totalPreferred[1]; }
    float FlexibleHeight() const override { return totalFlexible[1]; }

    const std::vector<RectTransform*>& RectChildren() const { return rectChildren; }
    RectTransform* GetRectTransform() const;
    void SetDirty();

    // Marks the groups whose set of children changed since their last check; the canvas update calls it.
    static void MarkChangedGroups();

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCallbacks() const override { return false; }

    float GetTotalMinSize(int axis) const { return totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible[axis]; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // 0, 0.5 or 1 along the axis: where leftover space goes.
    float GetAlignmentOnAxis(int axis) const;
    // Offset from the top or left edge that places a block of this size by the child alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scaleFactor = 1);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);

    template <class T> void SetProperty(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            SetDirty();
        }
    }

    std::vector<RectTransform*> rectChildren;

private:
    using Signature = std::vector<std::pair<int64_t, bool>>;
    Signature ChildSignature() const;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    float totalMin[2] = {0, 0};
    float totalPreferred[2] = {0, 0};
    float totalFlexible[2] = {0, 0};
    Signature lastSignature;
};

} // namespace engine
