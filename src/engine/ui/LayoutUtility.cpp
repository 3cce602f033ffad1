/*
 * Answers size queries by scanning an object's active, enabled layout components on each call,
 * with nothing cached. The three size getters choose a width or height reader by axis, 0 being
 * horizontal, and share one priority rule; they accept a null rect and return 0, while IsIgnored
 * needs a real one.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>

namespace engine {
namespace {

// Picks the value of the highest priority that sets one, and the largest among equals. A negative
// value is skipped before it can raise bestPriority, so it does not hide lower priorities. For
// (priority, value) pairs (0, 50), (1, -1), (1, 30), (0, 80) the result goes 50, 50, 30, 30.
template <class Read> float ReadProperty(const RectTransform* rect, Read&& read, float fallback) {
    if (rect == nullptr) {
        return 0;
    }
    float value = fallback;
    int bestPriority = INT_MIN;
    for (const auto& component : rect->GetGameObject()->Components()) {
        auto* element = dynamic_cast<const ILayoutElement*>(component.get());
        if (element == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        int priority = element->LayoutPriority();
        if (priority < bestPriority) {
            continue;
        }
        float v = read(*element);
        if (v < 0) {
            continue;
        }
        if (priority > bestPriority) {
            value = v;
            bestPriority = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? ReadProperty(
                           rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                     : ReadProperty(
                           rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float preferred = axis == 0 ? ReadProperty(
                                      rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                                : ReadProperty(
                                      rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0);
    // A minimum of 40 with a preferred size of 20 gives 40, so callers may subtract minimum from
    // preferred without going negative.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? ReadProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                     : ReadProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

bool LayoutUtility::IsIgnored(const RectTransform* rect) {
    for (const auto& component : rect->GetGameObject()->Components()) {
        auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(component.get());
        if (ignorer != nullptr && component->IsActiveAndEnabled() && ignorer->IgnoreLayout()) {
            return true;
        }
    }
    return false;
}

} // namespace engine
