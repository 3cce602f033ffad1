#pragma once

#include "engine/core/Math.h"

namespace Utils {

class MathUtil {
public:
    MathUtil() = delete;

    // The quadratic Bezier point (1 - t)^2 start + 2 (1 - t) t bezier + t^2 end, per component in float; t is not
    // clamped, so a flight may overshoot on purpose.
    static engine::Vector3 GetBezierPosition(engine::Vector3 start, engine::Vector3 end, engine::Vector3 bezier,
                                             float t);
    static engine::Vector2 GetBezierPosition(engine::Vector2 start, engine::Vector2 end, engine::Vector2 bezier,
                                             float t);
};

} // namespace Utils
