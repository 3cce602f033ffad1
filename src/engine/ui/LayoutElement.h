/*
 * Keeps one object's layout settings as plain values and asks for a rebuild when one of them
 * changes. The setters share Set, and the getters return what is stored, negative values included,
 * so the reader has to treat those as not set.
 */
#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

#include <string_view>

namespace engine {

// Overrides the sizes an object states to the layout above it (negative: not set), or takes it out of layout.
// Its priority 1 beats the graphics' and groups' 0.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    std::string_view TypeName() const override { return "LayoutElement"; }
    static const FieldList<LayoutElement>& Fields();

    bool IgnoreLayout() const override { return ignoreLayout; }
    void SetIgnoreLayout(bool value) { Set(ignoreLayout, value); }
    float MinWidth() const override { return minWidth; }
    void SetMinWidth(float value) { Set(minWidth, value); }
    float MinHeight() const override { return minHeight; }
    void SetMinHeight(float value) { Set(minHeight, value); }
    float PreferredWidth() const override { return preferredWidth; }
    void SetPreferredWidth(float value) { Set(preferredWidth, value); }
    float PreferredHeight() const override { return preferredHeight; }
    void SetPreferredHeight(float value) { Set(preferredHeight, value); }
    float FlexibleWidth() const override { return flexibleWidth; }
    void SetFlexibleWidth(float value) { Set(flexibleWidth, value); }
    float FlexibleHeight() const override { return flexibleHeight; }
    void SetFlexibleHeight(float value) { Set(flexibleHeight, value); }
    int LayoutPriority() const override { return layoutPriority; }
    void SetLayoutPriority(int value) { Set(layoutPriority, value); }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    // No work per frame is needed, because the setters report changes as they happen.
    bool WantsFrameCallbacks() const override { return false; }

private:
    template <class T> void Set(T& field, T value) {
        // Comparing first means that writing the same value again costs no rebuild. NaN never
        // equals itself, so setting it marks the layout every time. Both arguments must have the
        // same type for T to be deduced.
        if (field != value) {
            field = value;
            SetDirty();
        }
    }
    void SetDirty();

    bool ignoreLayout = false;
    // Zero is a real size here, so "not set" needs a negative default.
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    int layoutPriority = 1;
};

} // namespace engine
