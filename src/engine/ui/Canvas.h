#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class RectTransform;

// The root of a UI tree, drawn over the world in screen space. A root canvas drives its own RectTransform to cover
// the screen at its scale factor, so its children lay out in canvas units and their world corners are screen
// pixels (origin bottom-left, y up).
//
// Draw order: canvases by sorting order, then hierarchy order; within a canvas, hierarchy order (later siblings
// and children on top). A nested canvas draws as part of its parent unless it overrides sorting, in which case its
// subtree draws at its own sorting order.
class Canvas : public Component {
public:
    std::string_view TypeName() const override { return "Canvas"; }
    static const FieldList<Canvas>& Fields();

    int sortingOrder = 0;
    bool overrideSorting = false;
    // Written by a CanvasScaler on the same object; set directly without one.
    float scaleFactor = 1;

    RectTransform* GetRectTransform() const;
    // Nearest active, enabled canvas above this one, or null.
    Canvas* ParentCanvas() const;
    bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
    Canvas* RootCanvas();
    float ScaleFactor();
    int EffectiveSortingOrder();
    // Canvases own the canvas-to-pixel scale; without a scaler it is 100 units per world unit.
    float ReferencePixelsPerUnit();

    // Sizes every root canvas to the screen and rebuilds dirty layouts. The frame loop calls this before
    // rendering; tests call it to see this frame's layout.
    static void ForceUpdateCanvases();
    // Enabled canvases on active objects, in the order they were enabled.
    static const std::vector<Canvas*>& ActiveCanvases();
    // Nearest active, enabled canvas at or above this object.
    static Canvas* Of(const GameObject* object);

    void UpdateRootRect();

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCallbacks() const override { return false; }

private:
    bool warnedNoRect = false;
};

} // namespace engine
