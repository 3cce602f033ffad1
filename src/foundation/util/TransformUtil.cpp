/*
 * Compares and converts grid vectors, replaces one component of a position or rotation, and edits
 * or searches engine transforms. The vector helpers return changed copies and leave the caller's
 * value alone, while the transform helpers work on the objects they are given. Those pass their
 * pointers through Present first, so a null one gives an error line and an early end with an empty
 * result, if there is one.
 */
#include "foundation/util/TransformUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

namespace Utils {
namespace {

// Brings an angle into [0, 360): 725 gives 5, and -90 gives 270, because fmod keeps the sign of
// its first argument.
float NormalizedAngle(float degrees) {
    float angle = std::fmod(degrees, 360.0f);
    if (angle < 0) {
        angle += 360.0f;
    }
    // fmod of a tiny negative angle plus 360 rounds to 360 itself.
    return angle >= 360.0f ? 0.0f : angle;
}

engine::Vector3 Normalized(engine::Vector3 euler) {
    return {NormalizedAngle(euler.x), NormalizedAngle(euler.y), NormalizedAngle(euler.z)};
}

// Takes const void* so that Transform and RectTransform share one check; operation only names the
// caller in the log.
bool Present(const void* pointer, const char* operation) {
    if (pointer == nullptr) {
        engine::Log::Error("TransformUtil.{}: no transform", operation);
        return false;
    }
    return true;
}

// Comparing instead of subtracting avoids int overflow for values far apart.
int CompareInts(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// Orders by x and uses y for ties: (1, 5) comes before (2, 0).
int TransformUtil::Vector2IntComparer::Compare(engine::Vector2Int a, engine::Vector2Int b) const {
    const int byX = CompareInts(a.x, b.x);
    return byX != 0 ? byX : CompareInts(a.y, b.y);
}

// Swaps the priority of the axes, not the direction: y counts first, so (2, 0) comes before (1,
// 5).
int TransformUtil::Vector2IntReverseComparer::Compare(engine::Vector2Int a, engine::Vector2Int b) const {
    const int byY = CompareInts(a.y, b.y);
    return byY != 0 ? byY : CompareInts(a.x, b.x);
}

// Drops z, so To3 on the result gives z 0 rather than the old value.
engine::Vector2Int TransformUtil::To2(engine::Vector3Int vector) {
    return {vector.x, vector.y};
}

engine::Vector3Int TransformUtil::To3(engine::Vector2Int vector) {
    return {vector.x, vector.y, 0};
}

engine::Vector3 TransformUtil::To3(engine::Vector2 vector) {
    return {vector.x, vector.y, 0};
}

engine::Vector3 TransformUtil::ChangeX(engine::Vector3 position, float x) {
    return {x, position.y, position.z};
}

engine::Vector3 TransformUtil::ChangeY(engine::Vector3 position, float y) {
    return {position.x, y, position.z};
}

engine::Vector3 TransformUtil::ChangeZ(engine::Vector3 position, float z) {
    return {position.x, position.y, z};
}

engine::Vector2 TransformUtil::ChangeX(engine::Vector2 position, float x) {
    return {x, position.y};
}

engine::Vector2 TransformUtil::ChangeY(engine::Vector2 position, float y) {
    return {position.x, y};
}

// The two kept angles are normalised, the new one is stored as given: (10, -90, 370) with x -30
// becomes (-30, 270, 10).
engine::Vector3 TransformUtil::ChangeRotationX(engine::Vector3 eulerAngles, float x) {
    engine::Vector3 euler = Normalized(eulerAngles);
    euler.x = x;
    return euler;
}

engine::Vector3 TransformUtil::ChangeRotationY(engine::Vector3 eulerAngles, float y) {
    engine::Vector3 euler = Normalized(eulerAngles);
    euler.y = y;
    return euler;
}

engine::Vector3 TransformUtil::ChangeRotationZ(engine::Vector3 eulerAngles, float z) {
    engine::Vector3 euler = Normalized(eulerAngles);
    euler.z = z;
    return euler;
}

// The anchored position is set as a whole, so the other axis is read back and passed in unchanged.
void TransformUtil::ChangeAnchoredX(engine::RectTransform* rect, float x) {
    if (Present(rect, "ChangeAnchoredX")) {
        rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    }
}

void TransformUtil::ChangeAnchoredY(engine::RectTransform* rect, float y) {
    if (Present(rect, "ChangeAnchoredY")) {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
    }
}

void TransformUtil::ChangeWidth(engine::RectTransform* rect, float width) {
    if (Present(rect, "ChangeWidth")) {
        rect->SetSizeDelta({width, rect->SizeDelta().y});
    }
}

void TransformUtil::ChangeHeight(engine::RectTransform* rect, float height) {
    if (Present(rect, "ChangeHeight")) {
        rect->SetSizeDelta({rect->SizeDelta().x, height});
    }
}

void TransformUtil::Limit(engine::RectTransform* target, const engine::RectTransform* limit) {
    if (!Present(target, "Limit") || !Present(limit, "Limit")) {
        return;
    }
    // Only the anchored position is held within the limit's rect; the target's own size plays no
    // part. With XMin -100 and XMax 100, x 130 becomes 100.
    const engine::Rect area = limit->GetRect();
    engine::Vector2 position = target->AnchoredPosition();
    if (position.x < area.XMin()) {
        position.x = area.XMin();
    } else if (position.x > area.XMax()) {
        position.x = area.XMax();
    }
    if (position.y < area.YMin()) {
        position.y = area.YMin();
    } else if (position.y > area.YMax()) {
        position.y = area.YMax();
    }
    target->SetAnchoredPosition(position);
}

void TransformUtil::SetParentActive(engine::Transform* transform, bool active) {
    if (!Present(transform, "SetParentActive")) {
        return;
    }
    // A root transform has no parent, and then nothing happens.
    if (engine::Transform* parent = transform->Parent()) {
        parent->GetGameObject()->SetActive(active);
    }
}

engine::Transform* TransformUtil::FindChildWithTag(const engine::Transform* transform, std::string_view tag) {
    if (!Present(transform, "FindChildWithTag")) {
        return nullptr;
    }
    // Looks at direct children only, in child order; the first match wins and deeper levels are
    // not searched.
    for (int i = 0; i < transform->ChildCount(); ++i) {
        engine::Transform* child = transform->GetChild(i);
        if (child->GetGameObject()->CompareTag(tag)) {
            return child;
        }
    }
    return nullptr;
}

std::string TransformUtil::GetHierarchyPath(const engine::Transform* transform) {
    if (!Present(transform, "GetHierarchyPath")) {
        return {};
    }
    // Collected from the node up to the root, then read backwards, which gives
    // "/Root/Panel/Button" with a slash before the root too.
    std::vector<const engine::Transform*> chain;
    for (const engine::Transform* node = transform; node != nullptr; node = node->Parent()) {
        chain.push_back(node);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += '/';
        path += (*it)->GetGameObject()->Name();
    }
    return path;
}

} // namespace Utils
