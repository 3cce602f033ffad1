#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/ui/ICanvasRaycastFilter.h"

#include <string_view>

namespace engine {

// Clips its children to its own rect: what lies outside is neither drawn nor hit. The graphic on the mask's
// object gives the shape; showMaskGraphic false hides that graphic while it still clips.
class Mask : public Component, public ICanvasRaycastFilter {
public:
    std::string_view TypeName() const override { return "Mask"; }
    static const FieldList<Mask>& Fields();

    bool showMaskGraphic = true;

    bool IsRaycastLocationValid(Vector2 screenPos) const override;

protected:
    bool WantsFrameCallbacks() const override { return false; }
};

} // namespace engine
