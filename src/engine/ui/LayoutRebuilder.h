#pragma once

namespace engine {

class RectTransform;

// Runs layout passes over a subtree: sizes first (children before parents), then placement (parents before
// children), horizontal before vertical. Dirty roots are rebuilt once per frame before rendering (the canvas
// update); ForceRebuildLayoutImmediate does it now, for code that must read a laid-out size in the same frame.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // Queues the top of the chain of layout groups above rect (or rect itself if it controls layout).
    static void MarkLayoutForRebuild(RectTransform* rect);
    // The canvas update calls this; roots are rebuilt shallowest first.
    static void RebuildDirty();
    static bool IsRebuilding();
    static int PendingCount();
};

} // namespace engine
