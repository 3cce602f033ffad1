/*
 * Builds, evaluates and converts curves made of time-sorted keys. Evaluate finds the segment by
 * binary search, so the keys must stay in time order: the constructor sorts them and AddKey
 * inserts at the right place, but code that edits the public list directly has to keep the order
 * itself. JSON input goes through ReadKey and then the sorting constructor.
 */
#include "engine/render/AnimationCurve.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// A false return means the member is present but is not a number; a missing one counts as success.
bool ReadNumber(const nlohmann::json& in, const char* key, float& out) {
    auto it = in.find(key);
    if (it == in.end()) {
        return true; // optional: keeps the default
    }
    if (!it->is_number()) {
        return false;
    }
    out = it->get<float>();
    return true;
}

bool ReadKey(const nlohmann::json& in, Keyframe& key) {
    Keyframe read;
    if (!in.is_object() || !ReadNumber(in, "time", read.time) || !ReadNumber(in, "value", read.value) ||
        !ReadNumber(in, "inTangent", read.inTangent) || !ReadNumber(in, "outTangent", read.outTangent)) {
        return false;
    }
    key = read;
    return true;
}

bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyList) : keys(std::move(keyList)) {
    // Keys with equal times stay in the order given, which lets a curve jump from one value to
    // another at that time.
    std::stable_sort(keys.begin(), keys.end(), ByTime);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would make the slope divide by zero, so the curve becomes a single key with the
    // start value.
    if (timeStart == timeEnd) {
        return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}});
    }
    // From (0, 0) to (2, 4) the slope is 2; with it at both ends of the segment the cubic becomes
    // a straight line.
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe{timeStart, valueStart, 0, slope}, Keyframe{timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) {
        return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}});
    }
    return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}, Keyframe{timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe{timeStart, value, 0, 0}, Keyframe{timeEnd, value, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0;
    }
    // NaN has to be caught here: it fails the comparisons, and the search below would run to the
    // end of the list.
    if (std::isnan(time) || time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // First key strictly after time; the segment starts at the one before it.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    // The two range checks above guarantee that next has a key before it and is not the end. Since
    // a.time <= time < b.time, span is above 0.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) {
        return a.value;
    }
    // s runs from 0 to 1 over the segment, so the tangents, which are per unit of time, are
    // multiplied by span. An ease from 0 to 1 gives 0.15625 a quarter of the way in and 0.5 at the
    // middle.
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key, ByTime);
    if (at != keys.end() && at->time == key.time) {
        *at = key;
    } else {
        at = keys.insert(at, key);
    }
    return static_cast<int>(at - keys.begin());
}

void to_json(nlohmann::json& out, const Keyframe& key) {
    out = nlohmann::json{
        {"time", key.time}, {"value", key.value}, {"inTangent", key.inTangent}, {"outTangent", key.outTangent}};
}

void from_json(const nlohmann::json& in, Keyframe& key) {
    if (!ReadKey(in, key)) {
        Log::Warning("Keyframe: expected an object of numbers, got {}", in.dump());
        key = Keyframe{};
    }
}

void to_json(nlohmann::json& out, const AnimationCurve& curve) {
    nlohmann::json list = nlohmann::json::array();
    for (const Keyframe& key : curve.keys) {
        list.push_back(key);
    }
    out = nlohmann::json{{"keys", std::move(list)}};
}

void from_json(const nlohmann::json& in, AnimationCurve& curve) {
    const nlohmann::json* list = &in;
    if (in.is_object()) {
        auto it = in.find("keys");
        // An object without "keys" ends up as null and is refused below, like a value that is no
        // array.
        list = it != in.end() ? &*it : nullptr;
    }
    if (list == nullptr || !list->is_array()) {
        Log::Warning("AnimationCurve: expected a list of keys, got {}", in.dump());
        curve = AnimationCurve{};
        return;
    }
    std::vector<Keyframe> read;
    for (size_t i = 0; i < list->size(); ++i) {
        Keyframe key;
        // One bad key would bend the whole curve, so the curve is refused rather than patched.
        if (!ReadKey((*list)[i], key)) {
            Log::Warning("AnimationCurve: key {} is not an object of numbers: {}", i, (*list)[i].dump());
            curve = AnimationCurve{};
            return;
        }
        read.push_back(key);
    }
    curve = AnimationCurve(std::move(read));
}

} // namespace engine
