#pragma once

#include "engine/core/Math.h"

#include <optional>

namespace engine {

// How a picture of one size (the game's screen) sits in a target of another (a window, a screenshot): scaled by
// the largest factor that fits it whole, centred, with bars on the sides that are left. Both sizes in pixels;
// positions y up unless a name says otherwise.
struct ViewFit {
    int sourceWidth = 1;
    int sourceHeight = 1;
    int targetWidth = 1;
    int targetHeight = 1;
    float scale = 1;
    float offsetX = 0;
    float offsetY = 0;

    // Sizes below 1 count as 1.
    static ViewFit Of(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

    Vector2 ToTarget(Vector2 source) const { return {offsetX + source.x * scale, offsetY + source.y * scale}; }
    Vector2 ToSource(Vector2 target) const { return {(target.x - offsetX) / scale, (target.y - offsetY) / scale}; }
    // A window point (origin top-left, y down, as windows count) to a source point (origin bottom-left, y up).
    Vector2 WindowToSource(Vector2 window) const {
        return ToSource({window.x, static_cast<float>(targetHeight) - window.y});
    }
    // Whether a source point is on the picture (edges included at the bottom-left, excluded at the top-right).
    bool Shows(Vector2 source) const {
        return source.x >= 0 && source.y >= 0 && source.x < static_cast<float>(sourceWidth) &&
               source.y < static_cast<float>(sourceHeight);
    }
    // The source point clamped onto the picture, for a drag that left it.
    Vector2 ClampToSource(Vector2 source) const;
    // The picture's rectangle in the target.
    Rect TargetRect() const {
        return {offsetX, offsetY, static_cast<float>(sourceWidth) * scale, static_cast<float>(sourceHeight) * scale};
    }
    // What of the picture's rectangle in the target a clip (in source pixels; none: all of it) leaves, so that
    // nothing spills onto the bars. Empty, never of negative size, where the two do not meet. Both painters cut
    // with it, so a mask shows the same in either.
    Rect ClipInTarget(const std::optional<Rect>& clip) const;
};

} // namespace engine
