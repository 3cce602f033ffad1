#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace engine {

// One key of a curve. Tangents are slopes (value per unit of time); an infinite tangent holds the value
// flat until the next key, as stepped keys do on the platform.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const Keyframe&) const = default;
};

// A curve of keys evaluated as cubic Hermite segments, clamped to the first and last key outside their range.
// Plain data so templates and tables can carry it (see the JSON functions below).
struct AnimationCurve {
    std::vector<Keyframe> keys; // kept sorted by time

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keyList);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    // Inserts in time order; a key at the time of an existing one replaces it. Returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    int Length() const { return static_cast<int>(keys.size()); }

    bool operator==(const AnimationCurve&) const = default;
};

// {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...]} or a bare array of keys. Bad
// input logs a warning and reads as an empty curve; it never throws.
void to_json(nlohmann::json& out, const Keyframe& key);
void from_json(const nlohmann::json& in, Keyframe& key);
void to_json(nlohmann::json& out, const AnimationCurve& curve);
void from_json(const nlohmann::json& in, AnimationCurve& curve);

} // namespace engine
