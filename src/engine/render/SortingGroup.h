#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/render/SortingLayers.h"

#include <string>

namespace engine {

// Makes a subtree draw as one unit: renderers below it sort first by the group's layer and order against
// everything outside, and only then by their own values among themselves. Groups nest.
class SortingGroup : public Component {
public:
    std::string_view TypeName() const override { return "SortingGroup"; }
    static const FieldList<SortingGroup>& Fields();

    std::string sortingLayerName = std::string(SortingLayers::kDefault);
    int sortingOrder = 0;

protected:
    bool WantsFrameCallbacks() const override { return false; }
};

} // namespace engine
