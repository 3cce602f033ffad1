#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>

namespace engine {

// A drop shadow behind the graphic on the same object: a copy of it in effectColor, moved by effectDistance
// (canvas units, x right, y up). With useGraphicAlpha the copy's alpha is also multiplied by the graphic's own.
class Shadow : public Component {
public:
    std::string_view TypeName() const override { return "Shadow"; }
    static const FieldList<Shadow>& Fields();

    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;

protected:
    bool WantsFrameCallbacks() const override { return false; }
};

} // namespace engine
