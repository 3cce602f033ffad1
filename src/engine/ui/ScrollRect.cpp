/*
 * Moves a content rectangle within a viewport by drag, inertia and an elastic pull back to the
 * edges. Measure puts both rectangles into the viewport's local space, and CalculateOffset derives
 * from them the correction that closes a gap at an edge. The drag handlers set the position
 * directly while a drag lasts; LateUpdate gathers the velocity meanwhile and carries the motion on
 * afterwards. LateUpdate also compares the result with the previous frame and notifies listeners,
 * so they hear of a change once per frame, whatever caused it.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// This overload lets an axis loop write into a vector; the const one below also accepts
// temporaries such as view.Size().
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far content dragged past the edge follows the finger: less and less the further it goes, never more than
// the view size.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    // With a view of 200, a pull of 100 past the edge yields about 43: 1 - 1 / 1.275 is roughly
    // 0.216, times 200. The sign follows the pull.
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward target, reaching it in about smoothTime.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The lower limit keeps the division below from failing when the time is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True once the output has reached or passed the target from either side. Stopping there with
    // no speed left prevents swinging about the edge.
    if ((target - current > 0) == (output > target)) {
        output = target;
        speed = 0;
    }
    return output;
}

} // namespace

RectTransform* ScrollRect::Content() const {
    return content.Get();
}

void ScrollRect::SetContent(RectTransform* rect) {
    content = rect;
}

void ScrollRect::SetViewport(RectTransform* rect) {
    viewport = rect;
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* rect = viewport.Get()) {
        return rect;
    }
    // Without an assigned viewport the object's own rectangle serves; null if its transform is not
    // a RectTransform, which Ready checks.
    return dynamic_cast<RectTransform*>(GetTransform());
}

// Measure and SetContentAnchoredPosition use the content and viewport unchecked, so their callers
// test this first.
bool ScrollRect::Ready() const {
    return content && Viewport() != nullptr && IsActiveAndEnabled();
}

void ScrollRect::Measure(Bounds& view, Bounds& contentBounds) const {
    RectTransform* port = Viewport();
    Rect viewRect = port->GetRect();
    view = {viewRect.Min(), viewRect.Max()};

    Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    // lowest() and not min(), which for float is the smallest positive value and would beat
    // negative corners.
    Vector2 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    // Going through world corners takes the content's scale and rotation into account; the result
    // is the upright box around them.
    for (const Vector3& corner : content->GetWorldCorners()) {
        Vector2 p = port->WorldToLocalPoint(corner);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    Vector2 size = max - min;
    Vector2 center = (min + max) / 2;
    Vector2 pivot = content->Pivot();
    Vector2 excess = view.Size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        // Content smaller than the view is treated as filling it, growing away from its pivot.
        // Height 100 in a view of 300 with pivot 1 moves the centre down by 100, so the top edge
        // stays where it was and only the bottom is extended.
        if (At(excess, axis) > 0) {
            At(center, axis) -= At(excess, axis) * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(view.Size(), axis);
        }
    }
    contentBounds = {center - size / 2, center + size / 2};
}

// Answers how far content moved by delta would have to come back. With a view from 0 to 200,
// content from -50 to 350 and a delta of 80, the left edge would land at 30, so the offset is -30.
// Axes switched off give 0, and the small tolerance keeps rounding errors from causing endless
// corrections.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !Ready()) {
        return offset;
    }
    Bounds view;
    Bounds bounds;
    Measure(view, bounds);
    if (horizontal) {
        float minOffset = view.min.x - (bounds.min.x + delta.x);
        float maxOffset = view.max.x - (bounds.max.x + delta.x);
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical) {
        float minOffset = view.min.y - (bounds.min.y + delta.y);
        float maxOffset = view.max.y - (bounds.max.y + delta.y);
        // The top wins when the content is short: lists start at their first row.
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    Vector2 current = content->AnchoredPosition();
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    // An axis that is switched off has kept its current value by now, so a move along it alone
    // writes nothing.
    if (position != current) {
        content->SetAnchoredPosition(position);
    }
}

// 0 means the left or bottom edges meet, 1 the right or top ones, so a vertical list at its start
// reads 1. Content pulled past an edge gives values outside 0 to 1.
float ScrollRect::NormalizedOnAxis(int axis) const {
    if (!Ready()) {
        return 0;
    }
    Bounds view;
    Bounds bounds;
    Measure(view, bounds);
    float contentSize = At(bounds.Size(), axis);
    float viewSize = At(view.Size(), axis);
    // Nothing is hidden, so the division would be by zero or nearly so; only the side to which the
    // content has moved is told.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize)) {
        return At(view.min, axis) > At(bounds.min, axis) ? 1.0f : 0.0f;
    }
    return (At(view.min, axis) - At(bounds.min, axis)) / (contentSize - viewSize);
}

float ScrollRect::HorizontalNormalizedPosition() const {
    return NormalizedOnAxis(0);
}

float ScrollRect::VerticalNormalizedPosition() const {
    return NormalizedOnAxis(1);
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    // Measures afresh, after the first call may have moved the content.
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    if (!Ready()) {
        return;
    }
    if (std::isnan(value)) {
        Log::Warning("ScrollRect on {}: normalized position NaN ignored", Name());
        return;
    }
    Bounds view;
    Bounds bounds;
    Measure(view, bounds);
    // With a view from 0 to 200 and content from -300 to 200, 300 units are hidden. A value of 0.5
    // wants the lower edge at -150, so the content moves up by 150.
    float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
    float wantedMin = At(view.min, axis) - value * hidden;
    Vector2 anchored = content->AnchoredPosition();
    float next = At(anchored, axis) + wantedMin - At(bounds.min, axis);
    if (std::fabs(At(anchored, axis) - next) > 0.01f) {
        At(anchored, axis) = next;
        content->SetAnchoredPosition(anchored);
        // A leftover fling would otherwise carry the content away from the position just set.
        At(velocity, axis) = 0;
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    (void)eventData;
    // Stops a running fling here already, as OnBeginDrag leaves the velocity alone.
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!Ready()) {
        return;
    }
    // OnDrag works from these two starting values and not from the last event, so clamping and
    // rounding do not add up during a drag.
    pointerStartLocal = Viewport()->WorldToLocalPoint(eventData.position);
    contentStartPosition = content->AnchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging || !Ready()) {
        return;
    }
    Vector2 local = Viewport()->WorldToLocalPoint(eventData.position);
    Vector2 position = contentStartPosition + (local - pointerStartLocal);
    Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    // The full correction puts the content exactly on the edge, which is the final answer for
    // clamped movement.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds view;
        Bounds bounds;
        Measure(view, bounds);
        for (int axis = 0; axis < 2; ++axis) {
            if (At(offset, axis) != 0) {
                // The offset points back inwards, so subtracting the damped part lets the content
                // out again by less than the finger has moved.
                At(position, axis) -= RubberDelta(At(offset, axis), At(view.Size(), axis));
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    (void)eventData;
    dragging = false;
}

void ScrollRect::OnEnable() {
    // Makes the next LateUpdate record a new starting state without reporting a change.
    hasPrev = false;
}

void ScrollRect::OnDisable() {
    // If the end of the drag is missed while disabled, LateUpdate would otherwise go on holding
    // the content still.
    dragging = false;
    velocity = {};
}

void ScrollRect::LateUpdate() {
    if (!Ready()) {
        return;
    }
    // Unscaled time keeps scrolling alive when the game's time scale is 0.
    float dt = Time::UnscaledDeltaTime();
    if (dt > 0) {
        Vector2 offset = CalculateOffset({});
        if (!dragging && (offset != Vector2{} || velocity != Vector2{})) {
            Vector2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // Chosen per axis: one can spring back while the other still coasts.
                if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                    float speed = At(velocity, axis);
                    At(position, axis) =
                        SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
                    At(velocity, axis) = std::fabs(speed) < 1 ? 0 : speed;
                } else if (inertia) {
                    // The rate is the share of velocity left after one second, and the power makes
                    // this independent of the frame rate: at 0.25, half a second leaves half.
                    At(velocity, axis) *= std::pow(decelerationRate, dt);
                    // Decay alone only approaches zero, so slow motion is cut off to let the
                    // content come to rest.
                    if (std::fabs(At(velocity, axis)) < 1) {
                        At(velocity, axis) = 0;
                    }
                    At(position, axis) += At(velocity, axis) * dt;
                } else {
                    At(velocity, axis) = 0;
                }
            }
            // Coasting may have gone past an edge in this step, so the new position is corrected
            // before it is applied.
            if (movementType == MovementType::Clamped) {
                position += CalculateOffset(position - content->AnchoredPosition());
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging && inertia) {
            Vector2 measured = (content->AnchoredPosition() - prevPosition) / dt;
            // Blending evens out jerky pointer input: at 0.02 seconds per frame a fifth of the new
            // measurement is taken in. What is left on release becomes the fling.
            velocity = Vector2::Lerp(velocity, measured, dt * 10);
        }
    }

    Bounds view;
    Bounds bounds;
    Measure(view, bounds);
    Vector2 position = content->AnchoredPosition();
    if (!hasPrev || view != prevView || bounds != prevContent || position != prevPosition) {
        // The first frame only records: nothing has moved yet.
        bool report = hasPrev;
        // Stored before listeners run, so if one of them moves the content, the next frame sees
        // that as a new change.
        prevView = view;
        prevContent = bounds;
        prevPosition = position;
        hasPrev = true;
        if (report) {
            onValueChanged.Invoke(NormalizedPosition());
        }
    }
}

const FieldList<ScrollRect>& ScrollRect::Fields() {
    // content and viewport go through their accessors, so an unset viewport reads as the object's
    // own rectangle.
    static const auto list = FieldList<ScrollRect>()
                                 .Property("content", &ScrollRect::Content, &ScrollRect::SetContent)
                                 .Property("viewport", &ScrollRect::Viewport, &ScrollRect::SetViewport)
                                 .Add("horizontal", &ScrollRect::horizontal)
                                 .Add("vertical", &ScrollRect::vertical)
                                 .Add("movementType", &ScrollRect::movementType)
                                 .Add("elasticity", &ScrollRect::elasticity)
                                 .Add("inertia", &ScrollRect::inertia)
                                 .Add("decelerationRate", &ScrollRect::decelerationRate);
    return list;
}

} // namespace engine
