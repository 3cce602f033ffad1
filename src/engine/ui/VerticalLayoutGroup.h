/*
 * Arranges children in a column by calling the base class's per-axis routines, with axis 0 for
 * width, 1 for height, and true marking the vertical direction.
 */
#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <string_view>

namespace engine {

// Children in a column, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    std::string_view TypeName() const override { return "VerticalLayoutGroup"; }
    static const FieldList<VerticalLayoutGroup>& Fields();

    void CalculateLayoutInputHorizontal() override {
        // The vertical pass does not repeat this call, so the horizontal pass must come first.
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

} // namespace engine
