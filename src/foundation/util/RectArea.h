#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>

namespace engine {
template <class T> class FieldList;
}

namespace Utils {

// A rectangle in the scene, centred on its object, in which the camera may move. width and height are half
// extents.
class RectArea : public engine::Component {
public:
    std::string_view TypeName() const override { return "RectArea"; }
    static const engine::FieldList<RectArea>& Fields();

    float width = 0;
    float height = 0;

    float Width() const { return width; }
    void SetWidth(float value) { width = value; }
    float Height() const { return height; }
    void SetHeight(float value) { height = value; }
    engine::Vector3 Center() const;
    float MinX() const { return Center().x - width; }
    float MaxX() const { return Center().x + width; }
    float MinY() const { return Center().y - height; }
    float MaxY() const { return Center().y + height; }

    // A copy of target with x clamped to [MinX + halfWidth, MaxX - halfWidth] and y to [MinY + halfHeight,
    // MaxY - halfHeight], the lower bound tested first; z as it was. The camera passes half its visible size, so
    // the view stays inside the area.
    engine::Vector3 ClampPosition(engine::Vector3 target, float halfWidth, float halfHeight) const;

protected:
    bool WantsFrameCallbacks() const override { return false; }
};

} // namespace Utils
