#include "engine/ui/CanvasScaler.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        if (!(scaleFactor > 0) || !std::isfinite(scaleFactor)) {
            Log::Warning("CanvasScaler on {}: scale factor {} is not positive; using 1", Name(), scaleFactor);
            return 1;
        }
        return scaleFactor;
    }
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) || !(screen.y > 0)) {
        Log::Warning("CanvasScaler on {}: reference resolution {}x{} is not positive; using scale 1", Name(),
                     referenceResolution.x, referenceResolution.y);
        return 1;
    }
    float byWidth = screen.x / referenceResolution.x;
    float byHeight = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    float match = Mathf::Clamp01(matchWidthOrHeight);
    float logScale = Mathf::Lerp(std::log2(byWidth), std::log2(byHeight), match);
    return std::exp2(logScale);
}

void CanvasScaler::SetScreenSize(Vector2 size) {
    if (!(size.x > 0) || !(size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::Warning("Screen size {}x{} refused; keeping {}x{}", size.x, size.y, screenSize.x, screenSize.y);
        return;
    }
    screenSize = size;
    Canvas::ForceUpdateCanvases();
}

void CanvasScaler::OnEnable() {
    if (auto* canvas = GetComponent<Canvas>()) {
        canvas->UpdateRootRect();
    }
}

} // namespace engine
