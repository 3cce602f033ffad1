/*
 * Keeps a value inside a range and mirrors it in the anchors of the fill and handle rects. A press
 * or drag goes to UpdateDrag, which turns the pointer position into a fraction of the track, then
 * through SetNormalizedValue to Set. Set is the one place that writes the value: it clamps,
 * stores, redraws and then notifies. The range setters pass the current value through it again to
 * bring it inside the new limits.
 */
#include "engine/ui/Slider.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectTransform* Slider::FillRect() const {
    return fillRect.Get();
}

RectTransform* Slider::HandleRect() const {
    return handleRect.Get();
}

// The range may run backwards, but std::clamp needs its low bound first, hence the sorting: with
// minValue 10 and maxValue 0, an input of 12 gives 10.
float Slider::ClampValue(float input) const {
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    float v = std::clamp(input, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
    }
    return v;
}

void Slider::Set(float input, bool notify) {
    // NaN would pass through the clamp and differ from every stored value. Infinities are let
    // through, as the clamp brings them to an end of the range.
    if (std::isnan(input)) {
        Log::Warning("Slider on {}: value NaN ignored", Name());
        return;
    }
    float next = ClampValue(input);
    // An unchanged value neither redraws nor notifies, so a listener that sets the same value
    // again does not loop.
    if (next == value) {
        return;
    }
    value = next;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value);
    }
}

float Slider::NormalizedValue() const {
    // An empty range would make the fraction a division by zero, so it counts as the start.
    if (Mathf::Approximately(minValue, maxValue)) {
        return 0;
    }
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float input) {
    if (std::isnan(input)) {
        Log::Warning("Slider on {}: normalized value NaN ignored", Name());
        return;
    }
    SetValue(Mathf::Lerp(minValue, maxValue, input));
}

void Slider::SetMinValue(float input) {
    if (std::isfinite(input) && input != minValue) {
        minValue = input;
        // Notifies if the new limit moves the value. The redraw after it is needed even when the
        // value stays: 5 in 0 to 10 sits at 0.5, but in 0 to 20 at 0.25.
        Set(value, true);
        UpdateVisuals();
    }
}

void Slider::SetMaxValue(float input) {
    if (std::isfinite(input) && input != maxValue) {
        maxValue = input;
        Set(value, true);
        UpdateVisuals();
    }
}

void Slider::SetWholeNumbers(bool input) {
    if (input != wholeNumbers) {
        wholeNumbers = input;
        Set(value, true);
        UpdateVisuals();
    }
}

void Slider::SetDirection(Direction input) {
    direction = input;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float normalized = NormalizedValue();
    int axis = AxisIndex();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 min{0, 0};
        Vector2 max{1, 1};
        auto* image = fill->GetGameObject()->GetComponent<Image>();
        // A Filled image keeps full anchors and shows the value by its fill amount; others are
        // stretched. RightToLeft at 0.25 gives anchors from 0.75 to 1 on x.
        if (image != nullptr && image->type == Image::Type::Filled) {
            image->SetFillAmount(normalized);
        } else if (Reversed()) {
            (axis == 0 ? min.x : min.y) = 1 - normalized;
        } else {
            (axis == 0 ? max.x : max.y) = normalized;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 min{0, 0};
        Vector2 max{1, 1};
        float at = Reversed() ? 1 - normalized : normalized;
        (axis == 0 ? min.x : min.y) = at;
        (axis == 0 ? max.x : max.y) = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(Vector2 screenPos) {
    RectTransform* track = nullptr;
    // The track is the parent of the handle, or else of the fill, because their anchors are
    // fractions of that parent's rect.
    if (handleRect) {
        track = dynamic_cast<RectTransform*>(handleRect->Parent());
    }
    if (track == nullptr && fillRect) {
        track = dynamic_cast<RectTransform*>(fillRect->Parent());
    }
    if (track == nullptr) {
        return;
    }
    Rect r = track->GetRect();
    // Subtracting r.Min() measures from the track's corner. On a 200-wide track, a pointer 60 in
    // with a drag offset of 10 gives 50 / 200 = 0.25, or 0.75 when reversed.
    Vector2 local = track->WorldToLocalPoint(screenPos) - r.Min() - dragOffset;
    float length = AxisIndex() == 0 ? r.width : r.height;
    if (length <= 0) {
        return;
    }
    float t = Mathf::Clamp01((AxisIndex() == 0 ? local.x : local.y) / length);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag()) {
        return;
    }
    Selectable::OnPointerDown(eventData);
    // Cleared first, so the offset of an earlier handle press does not shift a press on the bare
    // track.
    dragOffset = {};
    RectTransform* handle = handleRect.Get();
    // A press on the handle leaves the value alone until the drag; one elsewhere moves the value
    // there at once.
    if (handle != nullptr && handle->ContainsWorldPoint(eventData.pressPosition)) {
        // Measured in the handle's space, which is the track's unless the handle is scaled.
        Vector2 inHandle = handle->WorldToLocalPoint(eventData.pressPosition) - handle->GetRect().Center();
        dragOffset = inHandle;
    } else {
        UpdateDrag(eventData.position);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Checked again on each drag event, since the control can be disabled in mid-drag.
    if (MayDrag()) {
        UpdateDrag(eventData.position);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Lets the drag begin without a minimum distance, so small adjustments register.
    eventData.useDragThreshold = false;
}

// Were value applied first, a saved 20 in a range of 0 to 50 would be clamped to 1 by the default
// range.
const FieldList<Slider>& Slider::Fields() {
    static const auto list = FieldList<Slider>()
                                 .Include(Selectable::Fields())
                                 .Property("fillRect", &Slider::FillRect, &Slider::SetFillRect)
                                 .Property("handleRect", &Slider::HandleRect, &Slider::SetHandleRect)
                                 .Property("direction", &Slider::GetDirection, &Slider::SetDirection)
                                 // The range before the value, which is clamped to it.
                                 .Property("minValue", &Slider::MinValue, &Slider::SetMinValue)
                                 .Property("maxValue", &Slider::MaxValue, &Slider::SetMaxValue)
                                 .Property("wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers)
                                 .Property("value", &Slider::Value, &Slider::SetValueWithoutNotify);
    return list;
}

} // namespace engine
