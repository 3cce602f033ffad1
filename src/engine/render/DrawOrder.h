#pragma once

#include <vector>

namespace engine {

class Renderer;

// The one place that decides what is drawn over what. Renderers compare by, in turn:
//   1. sorting layer (its position in SortingLayers, bottom first),
//   2. sorting order, lower first,
//   3. hierarchy order: scene load order, then depth-first in sibling order, parents before children.
// A renderer under SortingGroups compares as its outermost group (the group's layer, order and hierarchy place)
// against anything outside that group, and by its own values only against renderers of the same group.
// Renderers on one object keep their component order.
class DrawOrder {
public:
    // Visible renderers of the loaded scenes, back to front. Inactive subtrees, disabled renderers and
    // renderers with nothing to draw are left out; disabled groups do not group.
    static std::vector<Renderer*> Visible();
};

} // namespace engine
