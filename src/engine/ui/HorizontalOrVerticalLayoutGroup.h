#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays children out in one row or column. Along the main axis each child gets a size between its minimum and
// preferred size (interpolated by how much room there is), then a share of what is left by its flexible size;
// with no flexible children the block is placed by the child alignment. Across the axis each child fills the
// inner size as far as its own sizes allow.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    // The fields every subclass lists, through FieldList::Include.
    static const FieldList<HorizontalOrVerticalLayoutGroup>& Fields();
    float Spacing() const { return spacing; }
    void SetSpacing(float value) { SetProperty(spacing, value); }
    bool ChildControlWidth() const { return childControlWidth; }
    void SetChildControlWidth(bool value) { SetProperty(childControlWidth, value); }
    bool ChildControlHeight() const { return childControlHeight; }
    void SetChildControlHeight(bool value) { SetProperty(childControlHeight, value); }
    bool ChildForceExpandWidth() const { return childForceExpandWidth; }
    void SetChildForceExpandWidth(bool value) { SetProperty(childForceExpandWidth, value); }
    bool ChildForceExpandHeight() const { return childForceExpandHeight; }
    void SetChildForceExpandHeight(bool value) { SetProperty(childForceExpandHeight, value); }
    bool ChildScaleWidth() const { return childScaleWidth; }
    void SetChildScaleWidth(bool value) { SetProperty(childScaleWidth, value); }
    bool ChildScaleHeight() const { return childScaleHeight; }
    void SetChildScaleHeight(bool value) { SetProperty(childScaleHeight, value); }
    bool ReverseArrangement() const { return reverseArrangement; }
    void SetReverseArrangement(bool value) { SetProperty(reverseArrangement, value); }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                       float& flexible) const;

    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;
};

} // namespace engine
