/*
 * Ties LayoutElement to layout rebuilding and to the field lists: a changed setting, or enabling
 * or disabling the component, ends in SetDirty.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutElement::SetDirty() {
    // Unlike LayoutGroup::SetDirty this has no active check, so the call from OnDisable is not
    // dropped. The cast gives null for a transform that is not a RectTransform.
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(GetTransform()));
}

const FieldList<LayoutElement>& LayoutElement::Fields() {
    // Getter and setter pairs make values written through the list pass through Set, which marks
    // the layout only on a change.
    static const auto list =
        FieldList<LayoutElement>()
            .Property("ignoreLayout", &LayoutElement::IgnoreLayout, &LayoutElement::SetIgnoreLayout)
            .Property("minWidth", &LayoutElement::MinWidth, &LayoutElement::SetMinWidth)
            .Property("minHeight", &LayoutElement::MinHeight, &LayoutElement::SetMinHeight)
            .Property("preferredWidth", &LayoutElement::PreferredWidth, &LayoutElement::SetPreferredWidth)
            .Property("preferredHeight", &LayoutElement::PreferredHeight, &LayoutElement::SetPreferredHeight)
            .Property("flexibleWidth", &LayoutElement::FlexibleWidth, &LayoutElement::SetFlexibleWidth)
            .Property("flexibleHeight", &LayoutElement::FlexibleHeight, &LayoutElement::SetFlexibleHeight)
            .Property("layoutPriority", &LayoutElement::LayoutPriority, &LayoutElement::SetLayoutPriority);
    return list;
}

} // namespace engine
