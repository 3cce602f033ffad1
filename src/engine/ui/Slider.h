#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

#include <string_view>

namespace engine {

class RectTransform;

// A value between minValue and maxValue, shown by a fill rect stretched to the value and a handle placed at it,
// and set by pressing or dragging anywhere on the track.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    TINDLEBY_MEMBER_ENUM(Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

    std::string_view TypeName() const override { return "Slider"; }
    static const FieldList<Slider>& Fields();

    // Fired with the new value whenever it changes.
    Event<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float input) { Set(input, true); }
    void SetValueWithoutNotify(float input) { Set(input, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float input);

    float MinValue() const { return minValue; }
    void SetMinValue(float input);
    float MaxValue() const { return maxValue; }
    void SetMaxValue(float input);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool input);
    Direction GetDirection() const { return direction; }
    void SetDirection(Direction input);

    RectTransform* FillRect() const;
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const;
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    void Set(float input, bool notify);
    float ClampValue(float input) const;
    void UpdateVisuals();
    void UpdateDrag(Vector2 screenPos);
    bool MayDrag() const { return IsActiveAndEnabled() && IsInteractable(); }
    int AxisIndex() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Vector2 dragOffset; // where in the handle the press landed, so grabbing the handle does not jump it
};

} // namespace engine
