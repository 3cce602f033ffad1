#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>

namespace engine {

class Canvas;
class RectTransform;

// Something a canvas draws in its RectTransform: the base of Image and Text, and what the event system hits.
class Graphic : public Component {
public:
    // The fields every subclass lists, through FieldList::Include.
    static const FieldList<Graphic>& Fields();
    Color color = Color::White();
    // False lets pointers pass through to whatever is beneath.
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;

    // The tint a Selectable's transition (or a Toggle's checkmark fade) puts on top of color.
    Color CrossFadeColor() const { return crossFade; }
    void SetCrossFadeColor(Color value) { crossFade = value; }
    void SetCrossFadeAlpha(float alpha) { crossFade.a = alpha; }
    // What the renderer draws: color times the cross-fade tint times the canvas groups' alpha.
    Color DrawColor() const;

    // True when this graphic takes a pointer at the screen point: active and enabled, a raycast target, the point
    // on its rect, and no mask or canvas group above it refusing. The walk upward stops at a canvas that
    // overrides sorting, which hit-tests as a root of its own.
    bool Raycast(Vector2 screenPos) const;

    // Asks the layout above to run again this frame (size-changing properties call it).
    void SetLayoutDirty();

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCallbacks() const override { return false; }

private:
    Color crossFade = Color::White();
    bool warnedNoRect = false;
};

} // namespace engine
