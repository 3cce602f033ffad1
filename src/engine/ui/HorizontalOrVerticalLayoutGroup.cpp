/*
 * Measures and places children in a single row or column; isVertical picks which, and axis 0 is
 * width, axis 1 height. CalcAlongAxis adds the sizes from GetChildSizes up to the group's totals
 * and stores them through SetLayoutInputForAxis. SetChildrenAlongAxis reads those totals back,
 * compares them with the rect's real size and gives each child a position and size. So an axis
 * must be measured before it is placed, and rectChildren, which the base class collects, must be
 * filled before either. Both passes take child sizes from GetChildSizes with the same flags, or
 * the totals would not match what is placed.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(Vector3 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

// For a child whose size is not controlled, min and preferred are both its current sizeDelta, so
// interpolating between them cannot change it. Force expand applies to such a child too: it gets a
// larger cell while keeping its own size. It only raises the flexible size to 1, so a child that
// states 3 keeps 3.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    if (!controlSize) {
        min = Axis(child->SizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;

    float sumMin = combinedPadding;
    float sumPreferred = combinedPadding;
    float sumFlexible = 0;
    // True when the measured axis is the cross axis: a column on axis 0 or a row on axis 1.
    bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // The totals are in the group's own units, so a child of 100 at scale 0.5 counts as 50.
        if (useScale) {
            float scale = Axis(child->LocalScale(), axis);
            min *= scale;
            preferred *= scale;
            flexible *= scale;
        }
        if (alongOtherAxis) {
            // On the cross axis the largest child decides instead of the sum. Padding is added to
            // each candidate because the running value starts as the bare padding.
            sumMin = std::max(min + combinedPadding, sumMin);
            sumPreferred = std::max(preferred + combinedPadding, sumPreferred);
            sumFlexible = std::max(flexible, sumFlexible);
        } else {
            sumMin += min + spacing;
            sumPreferred += preferred + spacing;
            sumFlexible += flexible;
        }
    }
    // The loop adds a spacing after every child, the last included, but n children have n - 1
    // gaps. Three children of 50 with spacing 10 and padding 20 give 20 + 180 - 10 = 190. An empty
    // group has no gap to take back and stays at its padding.
    if (!alongOtherAxis && !rectChildren.empty()) {
        sumMin -= spacing;
        sumPreferred -= spacing;
    }
    // Keeps preferred from falling below min, which the division by their difference in
    // SetChildrenAlongAxis relies on.
    sumPreferred = std::max(sumMin, sumPreferred);
    SetLayoutInputForAxis(sumMin, sumPreferred, sumFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = GetRectTransform();
    // GetStartOffset uses the rect without a check of its own, so a null one has to end here.
    if (self == nullptr) {
        return;
    }
    float size = Axis(self->GetRect().Size(), axis);
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    int count = static_cast<int>(rectChildren.size());
    // Reversal only changes the order of the visit; rectChildren keeps its order. With three
    // children, i = 0 reads index 2.
    auto childAt = [&](int i) { return rectChildren[static_cast<size_t>(reverseArrangement ? count - 1 - i : i)]; };

    if (alongOtherAxis) {
        float innerSize = size - static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
        for (int i = 0; i < count; ++i) {
            RectTransform* child = childAt(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            float scale = useScale ? Axis(child->LocalScale(), axis) : 1.0f;
            float upper = flexible > 0 ? size : preferred;
            // A flexible child may grow up to the inner size, others stop at their preferred size.
            // With an inner size of 180, min 50 and preferred 100, the result is 180 or 100. The
            // max keeps the upper bound from dropping below min, since std::clamp is undefined for
            // crossed bounds. When the inner size is below min, the child keeps min and overflows.
            float required = std::clamp(innerSize, min, std::max(min, upper));
            float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                // An uncontrolled child keeps its size and is aligned inside its cell: 100 in a
                // cell of 180 at alignment 0.5 moves by 40.
                float offsetInCell = (required - Axis(child->SizeDelta(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell, Axis(child->SizeDelta(), axis), scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
    float flexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    // Room beyond the preferred total goes either to the position or to the sizes. With no
    // flexible children the whole block is shifted; GetStartOffset adds the padding itself, so it
    // is taken out of the total first. Otherwise the surplus is shared per flexible unit: 90 over
    // flexible sizes 1 and 2 gives a multiplier of 30, so 30 and 60.
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0) {
            pos =
                GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                         static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical()));
        } else if (GetTotalFlexibleSize(axis) > 0) {
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0;
    // The fraction is 0 at the total min or below and 1 at the total preferred or above: min 100,
    // preferred 200 and size 150 give 0.5. Equal totals skip the division by zero.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp =
            Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (int i = 0; i < count; ++i) {
        RectTransform* child = childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float scale = useScale ? Axis(child->LocalScale(), axis) : 1.0f;
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            float offsetInCell = (childSize - Axis(child->SizeDelta(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell, Axis(child->SizeDelta(), axis), scale);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child does not
        // pull the next one into its cell.
        pos += childSize * scale + spacing;
    }
}

const FieldList<HorizontalOrVerticalLayoutGroup>& HorizontalOrVerticalLayoutGroup::Fields() {
    // Built once, on the first call. The settings are listed with their setters, so a changed
    // value written through the list also marks the group dirty.
    static const auto list =
        FieldList<HorizontalOrVerticalLayoutGroup>()
            .Include(LayoutGroup::Fields())
            .Property("spacing", &HorizontalOrVerticalLayoutGroup::Spacing,
                      &HorizontalOrVerticalLayoutGroup::SetSpacing)
            .Property("childControlWidth", &HorizontalOrVerticalLayoutGroup::ChildControlWidth,
                      &HorizontalOrVerticalLayoutGroup::SetChildControlWidth)
            .Property("childControlHeight", &HorizontalOrVerticalLayoutGroup::ChildControlHeight,
                      &HorizontalOrVerticalLayoutGroup::SetChildControlHeight)
            .Property("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::ChildForceExpandWidth,
                      &HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth)
            .Property("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::ChildForceExpandHeight,
                      &HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight)
            .Property("childScaleWidth", &HorizontalOrVerticalLayoutGroup::ChildScaleWidth,
                      &HorizontalOrVerticalLayoutGroup::SetChildScaleWidth)
            .Property("childScaleHeight", &HorizontalOrVerticalLayoutGroup::ChildScaleHeight,
                      &HorizontalOrVerticalLayoutGroup::SetChildScaleHeight)
            .Property("reverseArrangement", &HorizontalOrVerticalLayoutGroup::ReverseArrangement,
                      &HorizontalOrVerticalLayoutGroup::SetReverseArrangement);
    return list;
}

} // namespace engine
