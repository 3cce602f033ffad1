/*
 * Evaluates quadratic Bezier curves by running one scalar formula on each component, so both
 * vector overloads follow the same curve.
 */
#include "foundation/util/MathUtil.h"

namespace Utils {
namespace {

// The three weights sum to 1: from 0 to 10 with bezier 20, t 0.5 gives 0 + 10 + 2.5 = 12.5.
float Bezier(float start, float end, float bezier, float t) {
    const float u = 1 - t;
    return u * u * start + 2 * u * t * bezier + t * t * end;
}

} // namespace

engine::Vector3 MathUtil::GetBezierPosition(engine::Vector3 start, engine::Vector3 end, engine::Vector3 bezier,
                                            float t) {
    return {Bezier(start.x, end.x, bezier.x, t), Bezier(start.y, end.y, bezier.y, t),
            Bezier(start.z, end.z, bezier.z, t)};
}

engine::Vector2 MathUtil::GetBezierPosition(engine::Vector2 start, engine::Vector2 end, engine::Vector2 bezier,
                                            float t) {
    return {Bezier(start.x, end.x, bezier.x, t), Bezier(start.y, end.y, bezier.y, t)};
}

} // namespace Utils
