#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <string_view>

namespace engine {

// Children in a row, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    std::string_view TypeName() const override { return "HorizontalLayoutGroup"; }
    static const FieldList<HorizontalLayoutGroup>& Fields();

    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

} // namespace engine
