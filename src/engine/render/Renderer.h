#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/SortingLayers.h"

#include <string>

namespace engine {

// Base of everything drawn in the world (sprites, tilemaps). DrawOrder sorts renderers by these fields.
class Renderer : public Component {
public:
    std::string sortingLayerName = std::string(SortingLayers::kDefault);
    int sortingOrder = 0;

    // Active, enabled and holding something to draw.
    virtual bool IsVisible() const { return IsActiveAndEnabled(); }
    // World-space box of what is drawn; zero size at the object's position when there is nothing.
    virtual Bounds GetBounds() const = 0;

protected:
    bool WantsFrameCallbacks() const override { return false; }
};

} // namespace engine
