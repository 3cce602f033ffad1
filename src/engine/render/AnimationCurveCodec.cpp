/*
 * Strict reading and writing of keys and curves as component fields. A curve's array is handed to
 * the codec for vectors of keys, then sorted by time. Each read builds its result aside and
 * assigns it only at the end, so a failed read leaves the target as it was.
 */
#include "engine/render/AnimationCurveCodec.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace engine {

bool FieldCodec<Keyframe>::Read(const nlohmann::json& in, Keyframe& out, ReadContext& context) {
    if (!in.is_object()) {
        return detail::FailWrongType(context, "a key object", in);
    }
    static constexpr std::array<std::pair<const char*, float Keyframe::*>, 4> kMembers{{
        {"time", &Keyframe::time},
        {"value", &Keyframe::value},
        {"inTangent", &Keyframe::inTangent},
        {"outTangent", &Keyframe::outTangent},
    }};
    // Unknown members are refused before any value is read, so a misspelt "inTangnt" is an error
    // and not a silent 0.
    for (const auto& item : in.items()) {
        // A named string, not a structured binding: clang 14 cannot capture those in a lambda.
        const std::string& key = item.key();
        const bool known =
            std::any_of(kMembers.begin(), kMembers.end(), [&key](const auto& member) { return key == member.first; });
        if (!known) {
            return context.Fail("unknown key member '" + key + "'");
        }
    }
    Keyframe read;
    for (const auto& [name, member] : kMembers) {
        if (const auto found = in.find(name); found != in.end()) {
            // Entered before the value is read, so that a failure is reported under the name of
            // this member.
            const ReadContext::Scope scope = context.EnterField(name);
            if (!FieldCodec<float>::Read(*found, read.*member, context)) {
                return false;
            }
        }
    }
    out = read;
    return true;
}

// The ordered JSON type keeps the members in the order they are added here, and zero values are
// written too.
nlohmann::ordered_json FieldCodec<Keyframe>::Write(const Keyframe& value, const WriteOptions& options) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["time"] = FieldCodec<float>::Write(value.time, options);
    out["value"] = FieldCodec<float>::Write(value.value, options);
    out["inTangent"] = FieldCodec<float>::Write(value.inTangent, options);
    out["outTangent"] = FieldCodec<float>::Write(value.outTangent, options);
    return out;
}

namespace {

bool ReadKeys(const nlohmann::json& list, AnimationCurve& out, ReadContext& context) {
    std::vector<Keyframe> keys;
    if (!FieldCodec<std::vector<Keyframe>>::Read(list, keys, context)) {
        return false;
    }
    // Evaluate relies on time order; a stable sort keeps keys with equal times as listed.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    out = AnimationCurve(std::move(keys));
    return true;
}

} // namespace

bool FieldCodec<AnimationCurve>::Read(const nlohmann::json& in, AnimationCurve& out, ReadContext& context) {
    if (!in.is_object()) {
        return ReadKeys(in, out, context);
    }
    const auto found = in.find("keys");
    // The size check refuses any member beside "keys".
    if (found == in.end() || in.size() != 1) {
        return context.Fail("expected {\"keys\": [...]} or an array of keys");
    }
    const ReadContext::Scope scope = context.EnterField("keys");
    return ReadKeys(*found, out, context);
}

// Writes the object form even for a curve that was read from a bare array.
nlohmann::ordered_json FieldCodec<AnimationCurve>::Write(const AnimationCurve& value, const WriteOptions& options) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["keys"] = FieldCodec<std::vector<Keyframe>>::Write(value.keys, options);
    return out;
}

} // namespace engine
