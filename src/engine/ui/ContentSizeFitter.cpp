/*
 * Resizes a rect to the minimum or preferred size that LayoutUtility reports for it. Changes to a
 * fit mode only mark the layout for rebuild; the size is applied later, when the layout pass calls
 * the SetLayout methods that lead to Fit.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetHorizontalFit(FitMode value) {
    // Setting the same mode again must not cause another rebuild.
    if (value != horizontalFit) {
        horizontalFit = value;
        SetDirty();
    }
}

void ContentSizeFitter::SetVerticalFit(FitMode value) {
    if (value != verticalFit) {
        verticalFit = value;
        SetDirty();
    }
}

void ContentSizeFitter::SetDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(GetTransform()));
}

void ContentSizeFitter::Fit(int axis) {
    auto* rect = dynamic_cast<RectTransform*>(GetTransform());
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    // An unconstrained axis keeps the size it has.
    if (rect == nullptr || mode == FitMode::Unconstrained) {
        return;
    }
    float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    // Sizes through the current anchors, so they stay as they are while the rect changes.
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

const FieldList<ContentSizeFitter>& ContentSizeFitter::Fields() {
    static const auto list =
        FieldList<ContentSizeFitter>()
            .Property("horizontalFit", &ContentSizeFitter::HorizontalFit, &ContentSizeFitter::SetHorizontalFit)
            .Property("verticalFit", &ContentSizeFitter::VerticalFit, &ContentSizeFitter::SetVerticalFit);
    return list;
}

} // namespace engine
