/*
 * Guards changes to an image's sprite and fill amount, and derives its size in canvas units from
 * the sprite's pixels. That size is also the preferred size reported to layout, which is why a new
 * sprite marks the layout dirty while a new fill amount does not.
 */
#include "engine/ui/Image.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

void Image::SetSprite(SpritePtr value) {
    if (value == sprite) {
        return;
    }
    sprite = std::move(value);
    SetLayoutDirty();
}

void Image::SetFillAmount(float value) {
    // Caught before the clamp, because comparisons with NaN are false and could let it through.
    // The old amount stays.
    if (std::isnan(value)) {
        Log::Warning("Image on {}: fill amount NaN ignored", Name());
        return;
    }
    fillAmount = Mathf::Clamp01(value);
}

Vector2 Image::NativeSize() const {
    // Written as a negated comparison so that a NaN density is caught along with zero and negative
    // ones.
    if (!sprite || !(sprite->pixelsPerUnit > 0)) {
        return {};
    }
    Canvas* canvas = GetCanvas();
    float reference = canvas != nullptr ? canvas->ReferencePixelsPerUnit() : 100.0f;
    // A sprite of 200 by 100 pixels at 50 per unit, with a reference of 100, comes out as 400 by
    // 200.
    return sprite->sizePixels * (reference / sprite->pixelsPerUnit);
}

void Image::SetNativeSize() {
    RectTransform* rect = GetRectTransform();
    // Without a sprite the native size is zero, which would collapse the rect, so it is left
    // alone.
    if (rect == nullptr || !sprite) {
        return;
    }
    Vector2 native = NativeSize();
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, native.x);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, native.y);
}

const FieldList<Image>& Image::Fields() {
    static const auto list = FieldList<Image>()
                                 .Include(Graphic::Fields())
                                 .Property("sprite", &Image::GetSprite, &Image::SetSprite)
                                 // "type" names the component in a template entry.
                                 .Add("imageType", &Image::type)
                                 .Add("fillMethod", &Image::fillMethod)
                                 .Add("fillOrigin", &Image::fillOrigin)
                                 .Add("fillClockwise", &Image::fillClockwise)
                                 .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount)
                                 .Add("preserveAspect", &Image::preserveAspect)
                                 .Add("materialName", &Image::materialName);
    return list;
}

} // namespace engine
