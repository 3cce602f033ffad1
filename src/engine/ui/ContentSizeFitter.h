/*
 * Declares a component that takes part in layout as the controller of its own rect. It holds one
 * fit mode per axis, and both layout callbacks share Fit.
 */
#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/ui/LayoutInterfaces.h"

#include <string_view>

namespace engine {

class RectTransform;

// Sizes its own rect to what the object's layout elements (a text, a layout group) ask for, per axis.
class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    TINDLEBY_MEMBER_ENUM(FitMode, Unconstrained, MinSize, PreferredSize)

    std::string_view TypeName() const override { return "ContentSizeFitter"; }
    static const FieldList<ContentSizeFitter>& Fields();

    FitMode HorizontalFit() const { return horizontalFit; }
    // Goes through a setter, also when loaded as a field, so that a change marks the layout.
    void SetHorizontalFit(FitMode value);
    FitMode VerticalFit() const { return verticalFit; }
    void SetVerticalFit(FitMode value);

    // Axis 0 is horizontal and 1 is vertical, here and in Fit.
    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

protected:
    void OnEnable() override { SetDirty(); }
    // Marked on disabling too, so the layout is worked out again without this fitter.
    void OnDisable() override { SetDirty(); }
    bool WantsFrameCallbacks() const override { return false; }

private:
    void Fit(int axis);
    void SetDirty();

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

} // namespace engine
