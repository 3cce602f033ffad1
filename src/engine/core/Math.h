/*
 * Small value types for vectors, grid cells, colours and rectangles, with scalar helpers in Mathf.
 * Vector2 and Vector3 convert implicitly both ways: going to 3D sets z to 0, going back drops it.
 * Vector2Int converts to Vector2 but not back, so the caller has to choose a rounding such as
 * FloorToInt. The == operators compare exactly; Mathf::Approximately is the tolerant test for
 * single floats.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // There is no zero check here; Normalized and MoveTowards test the length before they divide.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing lengths, but the limit must be squared too: (3, 4)
    // gives 25, to be held against 5 * 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        float m = Magnitude();
        // A vector no longer than 1e-5 gives zero instead of a direction made of rounding noise;
        // (3, 4) gives (0.6, 0.8).
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Clamping rules out extrapolation: t = 1.5 ends at b, and t = -1 stays at a.
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d = target - current;
        float m = d.Magnitude();
        // Returning the target itself prevents overshoot and lets callers compare for arrival with
        // ==. The zero test matters when maxDelta is negative, where the first test fails and the
        // division below would be by zero.
        if (m <= maxDelta || m == 0.0f) {
            return target;
        }
        // From (0, 0) towards (3, 4) with maxDelta 2, the distance is 5 and the result is (1.2,
        // 1.6).
        return current + d / m * maxDelta;
    }
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue = 0) : x(xValue), y(yValue), z(zValue) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {} // NOLINT: implicit as on the platform

    // The z value is lost without a cast at the call, so a round trip through Vector2 resets it to
    // 0.
    constexpr operator Vector2() const { return {x, y}; } // NOLINT
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int xValue, int yValue) : x(xValue), y(yValue) {}
    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2Int operator*(int s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2Int&) const = default;
    // Orders by x first, then y, so (1, 9) comes before (2, 0); this lets cells serve as keys in
    // ordered containers.
    constexpr auto operator<=>(const Vector2Int&) const = default;
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; } // NOLINT
};

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int xValue, int yValue, int zValue = 0) : x(xValue), y(yValue), z(zValue) {}
    constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr bool operator==(const Vector3Int&) const = default;
    constexpr auto operator<=>(const Vector3Int&) const = default;
};

// A default Color is opaque white, not black or transparent.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color FromBytes(uint8_t r8, uint8_t g8, uint8_t b8, uint8_t a8 = 255) {
        // Dividing by 255 rather than 256 makes a full byte exactly 1; 51 becomes 0.2.
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float xValue, float yValue, float w, float h) : x(xValue), y(yValue), width(w), height(h) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    // Lower edges belong to the rectangle and upper edges do not, so a point on the border of two
    // adjacent ones is in just one. Rect(0, 0, 2, 2) holds (0, 0) but not (2, 1), and a zero or
    // negative size holds nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        // The corners are not sorted: 1 and 4 give width 3, while 4 and 1 give -3, a rectangle
        // that contains no point.
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Equal ends return 0 instead of dividing by zero. A descending range works too: from 10 to 0, the
// value 2.5 gives -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline bool Approximately(float a, float b) {
    // The tolerance is one millionth of the larger magnitude, with a floor of about 9.5e-7 for
    // values near zero. Around 1000 it is therefore about 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
}
// Floors before the cast, because a bare cast truncates towards zero: -0.5 must give -1, not 0.
// The result has to fit an int.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// Rounds half to even, as the platform does.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
} // namespace Mathf

} // namespace engine
