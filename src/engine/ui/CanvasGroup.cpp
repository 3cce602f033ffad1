/*
 * Works out the combined fade and interactivity of an object from the groups at and above it.
 * GroupAlpha and GroupsAllowInteraction share one upward walk, ForEachGroup, and differ in their
 * visitor: the first multiplies to the end, the second stops at the first refusal. Results are not
 * cached, so a changed flag or parent counts at the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cmath>

namespace engine {
namespace {

// Visits active, enabled groups from the object upward, stopping after one that ignores its parents. visit
// returns false to stop early.
template <class F> void ForEachGroup(const GameObject* object, F&& visit) {
    for (const GameObject* node = object; node != nullptr; node = node->Parent()) {
        bool stop = false;
        for (CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
            if (!group->IsActiveAndEnabled()) {
                continue;
            }
            if (!visit(*group)) {
                return;
            }
            // Only ends the walk after this object's other groups are visited, so their component
            // order does not matter.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) {
            return;
        }
    }
}

} // namespace

void CanvasGroup::SetAlpha(float value) {
    // A stored NaN would turn each product in GroupAlpha that includes this group into NaN.
    if (std::isnan(value)) {
        Log::Warning("CanvasGroup on {}: alpha NaN ignored", Name());
        return;
    }
    alpha = Mathf::Clamp01(value);
}

bool CanvasGroup::IsRaycastLocationValid(Vector2 screenPos) const {
    (void)screenPos;
    return blocksRaycasts;
}

float CanvasGroup::GroupAlpha(const GameObject* object) {
    // Groups of 0.5 and 0.5 give 0.25; no group at all gives 1.
    float product = 1;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        product *= group.alpha;
        return true;
    });
    return product;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        allowed = group.interactable;
        return allowed;
    });
    return allowed;
}

const FieldList<CanvasGroup>& CanvasGroup::Fields() {
    static const auto list = FieldList<CanvasGroup>()
                                 .Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
                                 .Add("interactable", &CanvasGroup::interactable)
                                 .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                                 .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    return list;
}

} // namespace engine
