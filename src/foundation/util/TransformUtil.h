#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class RectTransform;
class Transform;
} // namespace engine

namespace Utils {

// Small vector, rotation and layout helpers. Null transforms are logged and left alone.
class TransformUtil {
public:
    TransformUtil() = delete;

    // Cells ordered by x, then y, both ascending.
    struct Vector2IntComparer {
        int Compare(engine::Vector2Int a, engine::Vector2Int b) const;
        bool operator()(engine::Vector2Int a, engine::Vector2Int b) const { return Compare(a, b) < 0; }
    };
    // Cells ordered by y, then x, both ascending.
    struct Vector2IntReverseComparer {
        int Compare(engine::Vector2Int a, engine::Vector2Int b) const;
        bool operator()(engine::Vector2Int a, engine::Vector2Int b) const { return Compare(a, b) < 0; }
    };

    static engine::Vector2Int To2(engine::Vector3Int vector);
    static engine::Vector3Int To3(engine::Vector2Int vector);
    static engine::Vector3 To3(engine::Vector2 vector);

    // A copy of the position with one coordinate replaced.
    static engine::Vector3 ChangeX(engine::Vector3 position, float x);
    static engine::Vector3 ChangeY(engine::Vector3 position, float y);
    static engine::Vector3 ChangeZ(engine::Vector3 position, float z);
    static engine::Vector2 ChangeX(engine::Vector2 position, float x);
    static engine::Vector2 ChangeY(engine::Vector2 position, float y);

    // Rotations are Euler angles in degrees here, so the rotation forms carry "Rotation" in their names to stay
    // apart from the position forms: the angle about that axis is replaced and the other two are brought into
    // [0, 360).
    static engine::Vector3 ChangeRotationX(engine::Vector3 eulerAngles, float x);
    static engine::Vector3 ChangeRotationY(engine::Vector3 eulerAngles, float y);
    static engine::Vector3 ChangeRotationZ(engine::Vector3 eulerAngles, float z);

    static void ChangeAnchoredX(engine::RectTransform* rect, float x);
    static void ChangeAnchoredY(engine::RectTransform* rect, float y);
    static void ChangeWidth(engine::RectTransform* rect, float width);
    static void ChangeHeight(engine::RectTransform* rect, float height);
    // Clamps the target's anchored position into the limit's rectangle: x to [xMin, xMin + width], y to
    // [yMin, yMin + height], the lower side tested first.
    static void Limit(engine::RectTransform* target, const engine::RectTransform* limit);

    // Shows or hides the parent object, when there is one.
    static void SetParentActive(engine::Transform* transform, bool active);
    // The first direct child whose tag is the text, or null.
    static engine::Transform* FindChildWithTag(const engine::Transform* transform, std::string_view tag);
    // "/" before each name from the root down: "/Canvas/Popup/Button".
    static std::string GetHierarchyPath(const engine::Transform* transform);
};

} // namespace Utils
