#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

#include <string_view>

namespace engine {

class RectTransform;

// A view onto content larger than its viewport, moved by dragging. Content keeps moving after a release while
// inertia is on, slowing by decelerationRate per second; Clamped keeps it inside the viewport, Elastic lets it
// stretch past the edge and springs back. Motion runs on unscaled time, so a paused game still scrolls.
//
// Normalized positions: (0, 0) shows the bottom-left of the content, (1, 1) the top-right.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    TINDLEBY_MEMBER_ENUM(MovementType, Unrestricted, Elastic, Clamped)

    std::string_view TypeName() const override { return "ScrollRect"; }
    static const FieldList<ScrollRect>& Fields();

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f; // fraction of the speed left after one second

    // Fired with the normalized position in the frame's late update when the content moved.
    Event<Vector2> onValueChanged;

    RectTransform* Content() const;
    void SetContent(RectTransform* rect);
    // The ScrollRect's own rect when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* rect);

    Vector2 Velocity() const { return velocity; }
    void SetVelocity(Vector2 value) { velocity = value; }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }

    Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 value);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };

    bool Ready() const;
    // Content and viewport in the viewport's space; content smaller than the view is treated as view-sized,
    // anchored at its pivot, so it does not wander inside the view.
    void Measure(Bounds& view, Bounds& contentBounds) const;
    // How far the content must move to be back in bounds after moving by delta.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    float NormalizedOnAxis(int axis) const;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    Vector2 velocity;
    bool dragging = false;
    Vector2 pointerStartLocal;
    Vector2 contentStartPosition;
    Vector2 prevPosition;
    Bounds prevView;
    Bounds prevContent;
    bool hasPrev = false;
};

} // namespace engine
