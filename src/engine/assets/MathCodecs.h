#pragma once

#include "engine/assets/Reflection.h"
#include "engine/core/Math.h"
#include "engine/core/Matrix4x4.h"

#include <nlohmann/json.hpp>

// Field codecs for the math types, so transforms, renderers and widgets can list them as fields.
//
// Read: an object of named members, {"x": 1, "y": 2} (members left out keep their values, so a scale of {"x": -1}
// mirrors without touching y), or an array, [1, 2, 3]. A colour also reads "#RRGGBB" and "#RRGGBBAA".
// Unknown member names are refused rather than ignored: {"X": 1} is a typo that would otherwise pass silently.
// Write: the object form, as the JSON utility form writes these types.

namespace engine {

template <> struct FieldCodec<Vector2> {
    static bool Read(const nlohmann::json& in, Vector2& out, ReadContext& context);
    static nlohmann::ordered_json Write(const Vector2& value, const WriteOptions& options);
};

// The array form may leave z out: the 2D world mostly writes [x, y].
template <> struct FieldCodec<Vector3> {
    static bool Read(const nlohmann::json& in, Vector3& out, ReadContext& context);
    static nlohmann::ordered_json Write(const Vector3& value, const WriteOptions& options);
};

template <> struct FieldCodec<Vector2Int> {
    static bool Read(const nlohmann::json& in, Vector2Int& out, ReadContext& context);
    static nlohmann::ordered_json Write(const Vector2Int& value, const WriteOptions& options);
};

template <> struct FieldCodec<Vector3Int> {
    static bool Read(const nlohmann::json& in, Vector3Int& out, ReadContext& context);
    static nlohmann::ordered_json Write(const Vector3Int& value, const WriteOptions& options);
};

// The array form may leave alpha out.
template <> struct FieldCodec<Color> {
    static bool Read(const nlohmann::json& in, Color& out, ReadContext& context);
    static nlohmann::ordered_json Write(const Color& value, const WriteOptions& options);
};

// Sixteen numbers, row by row as the matrix is written on paper (not in its column-major storage order).
template <> struct FieldCodec<Matrix4x4> {
    static bool Read(const nlohmann::json& in, Matrix4x4& out, ReadContext& context);
    static nlohmann::ordered_json Write(const Matrix4x4& value, const WriteOptions& options);
};

} // namespace engine
