/*
 * Gives layout groups their list of children, their totals per axis and the arithmetic for placing
 * a child. CalculateLayoutInputHorizontal refills rectChildren, so it must run before a subclass
 * measures or places anything. Enabled groups are also kept in one shared list, which
 * MarkChangedGroups walks to find those whose children differ from the last collection.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

// A function-local static exists from its first use, whatever order static objects in other files
// are set up in.
std::vector<LayoutGroup*>& Groups() {
    static std::vector<LayoutGroup*> groups;
    return groups;
}

// The variable exists so that the registration runs during static initialization. The reset drops
// the pointers to groups from before it.
const bool registered = Runtime::RegisterReset(
    "LayoutGroup", [] { Groups().clear(); }, Runtime::Phase::Engine);

} // namespace

RectTransform* LayoutGroup::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

void LayoutGroup::SetPadding(RectOffset value) {
    SetProperty(padding, value);
}

void LayoutGroup::SetChildAlignment(TextAnchor value) {
    SetProperty(childAlignment, value);
}

void LayoutGroup::SetDirty() {
    if (IsActiveAndEnabled()) {
        LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Cleared before the null check, so a group without a RectTransform ends up with no children
    // instead of old pointers.
    rectChildren.clear();
    RectTransform* self = GetRectTransform();
    if (self == nullptr) {
        return;
    }
    for (int i = 0; i < self->ChildCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(self->GetChild(i));
        if (child == nullptr || !child->GetGameObject()->ActiveInHierarchy() || LayoutUtility::IsIgnored(child)) {
            continue;
        }
        rectChildren.push_back(child);
    }
    // Recorded here and not in MarkChangedGroups, so a changed group keeps being marked until its
    // children have really been collected again.
    lastSignature = ChildSignature();
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin[axis] = min;
    totalPreferred[axis] = preferred;
    totalFlexible[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int index = static_cast<int>(childAlignment);
    // Reads the enum value as a cell in rows of three: 5 gives column 2, so 1 horizontally, and
    // row 1, so 0.5 vertically. Reordering TextAnchor would break this.
    return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    RectTransform* self = GetRectTransform();
    float available = axis == 0 ? self->GetRect().width : self->GetRect().height;
    float surplus = available - required;
    // With 300 available, padding 10 on each side and a block of 100, the surplus is 180, and
    // alignment 0.5 starts the block at 10 + 90 = 100. A negative surplus moves a centred or
    // far-aligned block back past the padding.
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scaleFactor) {
    // With both anchors on one point, sizeDelta is the size itself, so the size can be written
    // straight into it.
    child->SetAnchors({0, 1}, {0, 1});
    Vector2 delta = child->SizeDelta();
    (axis == 0 ? delta.x : delta.y) = size;
    child->SetSizeDelta(delta);
    Vector2 anchored = child->AnchoredPosition();
    Vector2 pivot = child->Pivot();
    // Positions run right from the left edge and down from the top edge.
    if (axis == 0) {
        anchored.x = pos + size * pivot.x * scaleFactor;
    } else {
        // The pivot is measured from the bottom, so its distance from the top uses 1 - pivot.y:
        // pos 10, size 40 and pivot 0.25 give -10 - 30 = -40. Scale affects only this distance;
        // the stored size stays unscaled.
        anchored.y = -pos - size * (1 - pivot.y) * scaleFactor;
    }
    child->SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    Vector2 delta = child->SizeDelta();
    SetChildAlongAxis(child, axis, pos, axis == 0 ? delta.x : delta.y);
}

// Ids in child order with their active flags, so adding, removing, reordering or toggling a child
// gives a different list. A child's ignoreLayout is not part of it; LayoutElement marks that
// change itself.
LayoutGroup::Signature LayoutGroup::ChildSignature() const {
    Signature out;
    const GameObject* self = GetGameObject();
    out.reserve(self->Children().size());
    for (const auto& child : self->Children()) {
        out.emplace_back(child->InstanceId(), child->ActiveSelf());
    }
    return out;
}

void LayoutGroup::MarkChangedGroups() {
    // Walks a copy, so a change to the shared list during the loop cannot invalidate the
    // iteration.
    auto snapshot = Groups();
    for (LayoutGroup* group : snapshot) {
        if (group->ChildSignature() != group->lastSignature) {
            group->SetDirty();
        }
    }
}

void LayoutGroup::OnEnable() {
    Groups().push_back(this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    std::erase(Groups(), this);
    // The parent may lay this object out differently now that it states no sizes.
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

// The sides are plain members, so writing one marks nothing dirty. A group reacts when the whole
// offset goes through SetPadding, as its "padding" property does.
const FieldList<RectOffset>& RectOffset::Fields() {
    static const auto list = FieldList<RectOffset>()
                                 .Add("left", &RectOffset::left)
                                 .Add("right", &RectOffset::right)
                                 .Add("top", &RectOffset::top)
                                 .Add("bottom", &RectOffset::bottom);
    return list;
}

const FieldList<LayoutGroup>& LayoutGroup::Fields() {
    static const auto list =
        FieldList<LayoutGroup>()
            .Property("padding", &LayoutGroup::Padding, &LayoutGroup::SetPadding)
            .Property("childAlignment", &LayoutGroup::ChildAlignment, &LayoutGroup::SetChildAlignment);
    return list;
}

} // namespace engine
