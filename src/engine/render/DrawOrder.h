#pragma once

#include <vector>

namespace engine {

class Graphic;
class Renderer;

// What one root canvas, or a nested canvas that overrides sorting, draws: its graphics back to front.
struct DrawBatch {
    int sortingOrder = 0;
    // Place among the batches as they were collected; breaks ties of equal sorting order.
    int sequence = 0;
    std::vector<Graphic*> graphics;
};

// The one place that decides what is drawn over what, for the world and for the UI canvases over it, so that
// what a renderer draws on top is what hit-testing finds first.
//
// World renderers compare by, in turn:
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

    // The canvases' graphics in batches, back to front. Root canvases sort by sorting order, then by hierarchy
    // place (scene load order, then sibling order from the root down). Inside a canvas, graphics draw in
    // hierarchy order, parents before children and later siblings on top. A nested canvas that overrides sorting
    // takes its subtree into a batch of its own at its own sorting order; batches of equal sorting order keep
    // their collection order. Disabled canvases and graphics and inactive objects draw nothing.
    static std::vector<DrawBatch> CanvasBatches();
};

} // namespace engine
