/*
 * Computes how a source picture is scaled and centred in a target, and limits clips and points to
 * that picture.
 */
#include "engine/render/ViewFit.h"

#include <algorithm>

namespace engine {

ViewFit ViewFit::Of(int sourceW, int sourceH, int targetW, int targetH) {
    ViewFit fit;
    fit.sourceWidth = std::max(1, sourceW);
    fit.sourceHeight = std::max(1, sourceH);
    fit.targetWidth = std::max(1, targetW);
    fit.targetHeight = std::max(1, targetH);
    const float sw = static_cast<float>(fit.sourceWidth);
    const float sh = static_cast<float>(fit.sourceHeight);
    const float tw = static_cast<float>(fit.targetWidth);
    const float th = static_cast<float>(fit.targetHeight);
    // The tighter axis decides: a 100x100 source in a 400x200 target gets min(4, 2) = 2, leaving
    // offsetX (400 - 200) / 2 = 100 and offsetY 0.
    fit.scale = std::min(tw / sw, th / sh);
    fit.offsetX = (tw - sw * fit.scale) / 2;
    fit.offsetY = (th - sh * fit.scale) / 2;
    return fit;
}

Rect ViewFit::ClipInTarget(const std::optional<Rect>& clip) const {
    const Rect area = TargetRect();
    if (!clip) {
        return area;
    }
    const Vector2 lo = ToTarget(clip->Min());
    const Vector2 hi = ToTarget(clip->Max());
    const float x0 = std::max(area.XMin(), lo.x);
    const float y0 = std::max(area.YMin(), lo.y);
    // The outer max keeps the far edge from falling before the near one: with the picture at 100
    // to 300 and a clip at 350 to 400, both edges become 350, a width of 0.
    return Rect::MinMax(x0, y0, std::max(x0, std::min(area.XMax(), hi.x)), std::max(y0, std::min(area.YMax(), hi.y)));
}

Vector2 ViewFit::ClampToSource(Vector2 source) const {
    // Just inside the far edges, so the clamped point still Shows().
    const float maxX = static_cast<float>(sourceWidth) - 0.001f;
    const float maxY = static_cast<float>(sourceHeight) - 0.001f;
    return {std::clamp(source.x, 0.0f, maxX), std::clamp(source.y, 0.0f, maxY)};
}

} // namespace engine
