/*
 * Computes how many screen pixels one canvas unit covers. Canvas::UpdateRootRect calls
 * ComputeScaleFactor with the screen size and stores the result, so this component keeps no
 * derived state. Input that is not positive falls back to 1 with a warning.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/assets/MathCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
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
    // The negated comparisons reject NaN as well as zero and negatives, which would break the
    // divisions or the logarithms below.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) || !(screen.y > 0)) {
        Log::Warning("CanvasScaler on {}: reference resolution {}x{} is not positive; using scale 1", Name(),
                     referenceResolution.x, referenceResolution.y);
        return 1;
    }
    float byWidth = screen.x / referenceResolution.x;
    float byHeight = screen.y / referenceResolution.y;
    // For a 1080x1920 reference on a 2160x960 screen the ratios are 2 and 0.5. Expand takes 0.5,
    // so the canvas is never smaller than the reference on either axis; Shrink takes 2, so it is
    // never larger.
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    float match = Mathf::Clamp01(matchWidthOrHeight);
    // With those ratios and a match of 0.5, the logs 1 and -1 average to 0, giving a scale of 1. A
    // linear blend would give 1.25.
    float logScale = Mathf::Lerp(std::log2(byWidth), std::log2(byHeight), match);
    return std::exp2(logScale);
}

Vector2 CanvasScaler::ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void CanvasScaler::OnEnable() {
    // The canvas may have been enabled first and sized without this scaler, so it is sized again.
    if (auto* canvas = GetComponent<Canvas>()) {
        canvas->UpdateRootRect();
    }
}

const FieldList<CanvasScaler>& CanvasScaler::Fields() {
    static const auto list = FieldList<CanvasScaler>()
                                 .Add("uiScaleMode", &CanvasScaler::uiScaleMode)
                                 .Add("referenceResolution", &CanvasScaler::referenceResolution)
                                 .Add("screenMatchMode", &CanvasScaler::screenMatchMode)
                                 .Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
                                 .Add("scaleFactor", &CanvasScaler::scaleFactor)
                                 .Add("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    return list;
}

} // namespace engine
