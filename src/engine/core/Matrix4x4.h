#pragma once

#include "engine/core/Math.h"

#include <array>

namespace engine {

// A 4x4 float matrix acting on column vectors (p' = M * p), stored column by column. Used for the per-cell
// transforms of tilemaps and wherever a placement has to be composed.
struct Matrix4x4 {
    std::array<float, 16> values{}; // values[column * 4 + row]

    constexpr float Get(int row, int column) const { return values[static_cast<size_t>(column * 4 + row)]; }
    constexpr void Set(int row, int column, float value) { values[static_cast<size_t>(column * 4 + row)] = value; }
    constexpr float operator()(int row, int column) const { return Get(row, column); }
    constexpr bool operator==(const Matrix4x4&) const = default;

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 m;
        for (int i = 0; i < 4; ++i) {
            m.Set(i, i, 1);
        }
        return m;
    }
    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Scale(Vector3 scale);
    // Euler degrees applied z first, then x, then y, so a 2D z rotation composes with the y = 180 mirror the
    // same way a Transform does.
    static Matrix4x4 Rotate(Vector3 eulerDegrees);
    // Scale, then rotate, then translate.
    static Matrix4x4 TRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale);

    Matrix4x4 operator*(const Matrix4x4& other) const;
    // Full projective transform, divided by w (w = 0 leaves the point undivided).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform: ignores the bottom row, cheaper and enough for TRS matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Rotation and scale only.
    Vector3 MultiplyVector(Vector3 v) const;
    Vector3 GetPosition() const { return {Get(0, 3), Get(1, 3), Get(2, 3)}; }
    Matrix4x4 Transpose() const;
    float Determinant() const;
    // The zero matrix when this one has no inverse.
    Matrix4x4 Inverse() const;
    bool IsIdentity() const { return *this == Identity(); }
};

} // namespace engine
