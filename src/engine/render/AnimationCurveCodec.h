#pragma once

#include "engine/assets/Reflection.h"
#include "engine/render/AnimationCurve.h"

#include <nlohmann/json.hpp>

// Field codecs for curves, so components can list them as fields. A curve reads {"keys": [...]} or a bare array
// of keys; a key reads {"time", "value", "inTangent", "outTangent"}, members left out staying 0. Unlike
// from_json, a bad key fails the read with its place instead of leaving an empty curve.

namespace engine {

template <> struct FieldCodec<Keyframe> {
    static bool Read(const nlohmann::json& in, Keyframe& out, ReadContext& context);
    static nlohmann::ordered_json Write(const Keyframe& value, const WriteOptions& options);
};

template <> struct FieldCodec<AnimationCurve> {
    static bool Read(const nlohmann::json& in, AnimationCurve& out, ReadContext& context);
    static nlohmann::ordered_json Write(const AnimationCurve& value, const WriteOptions& options);
};

} // namespace engine
