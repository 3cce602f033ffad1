/*
 * Builds, composes, applies and inverts 4x4 transforms. In a product the right-hand matrix acts
 * first, which fixes the factor order in Rotate and TRS. MultiplyVector applies the upper 3x3
 * part, MultiplyPoint3x4 adds the translation, and MultiplyPoint then divides by w. Determinant
 * and Inverse eliminate on double copies and leave the matrix itself unchanged.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>
#include <utility>

namespace engine {

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
    Matrix4x4 m = Identity();
    m.Set(0, 3, offset.x);
    m.Set(1, 3, offset.y);
    m.Set(2, 3, offset.z);
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    Matrix4x4 m;
    m.Set(0, 0, scale.x);
    m.Set(1, 1, scale.y);
    m.Set(2, 2, scale.z);
    // The matrix started as all zeros, so this corner must be set or w would be 0 and translations
    // would be lost in products.
    m.Set(3, 3, 1);
    return m;
}

Matrix4x4 Matrix4x4::Rotate(Vector3 eulerDegrees) {
    // Rotates in the plane of axes a and b, turning a towards b: with (0, 1) and 90 degrees, (1,
    // 0, 0) goes to (0, 1, 0).
    auto axis = [](int a, int b, float degrees) {
        Matrix4x4 m = Identity();
        if (degrees == 0.0f) {
            return m;
        }
        float r = degrees * Mathf::Deg2Rad;
        float c = std::cos(r);
        float s = std::sin(r);
        m.Set(a, a, c);
        m.Set(a, b, -s);
        m.Set(b, a, s);
        m.Set(b, b, c);
        return m;
    };
    Matrix4x4 rx = axis(1, 2, eulerDegrees.x);
    // The order 2, 0 matters: z turns towards x, and swapping the indices would reverse the sign
    // of the angle.
    Matrix4x4 ry = axis(2, 0, eulerDegrees.y);
    Matrix4x4 rz = axis(0, 1, eulerDegrees.z);
    return ry * rx * rz;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale) {
    return Translate(position) * Rotate(eulerDegrees) * Scale(scale);
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& other) const {
    // Collecting into a separate matrix keeps both operands intact, so m = m * m works.
    Matrix4x4 out;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += Get(row, k) * other.Get(k, column);
            }
            out.Set(row, column, sum);
        }
    }
    return out;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector3 affine = MultiplyPoint3x4(p);
    // This is the bottom row applied to (p, 1); for a TRS matrix it is 1 and the division changes
    // nothing.
    float w = Get(3, 0) * p.x + Get(3, 1) * p.y + Get(3, 2) * p.z + Get(3, 3);
    return w != 0.0f ? affine / w : affine;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return MultiplyVector(p) + GetPosition();
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {Get(0, 0) * v.x + Get(0, 1) * v.y + Get(0, 2) * v.z, Get(1, 0) * v.x + Get(1, 1) * v.y + Get(1, 2) * v.z,
            Get(2, 0) * v.x + Get(2, 1) * v.y + Get(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 out;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            out.Set(column, row, Get(row, column));
        }
    }
    return out;
}

float Matrix4x4::Determinant() const {
    // Elimination on a copy: the product of the pivots, with a sign per row swap.
    std::array<std::array<double, 4>, 4> a{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = Get(r, c);
        }
    }
    double det = 1;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            // Taking the largest entry as pivot keeps each factor f within -1 to 1, which limits
            // the growth of rounding errors.
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) {
                pivot = r;
            }
        }
        if (a[pivot][col] == 0.0) {
            return 0;
        }
        if (pivot != col) {
            std::swap(a[pivot], a[col]);
            det = -det;
        }
        det *= a[col][col];
        for (int r = col + 1; r < 4; ++r) {
            double f = a[r][col] / a[col][col];
            // Starts at col because the entries to the left in this row are already zero.
            for (int c = col; c < 4; ++c) {
                a[r][c] -= f * a[col][c];
            }
        }
    }
    return static_cast<float>(det);
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan with partial pivoting, in double so a chain of tile transforms stays exact enough.
    std::array<std::array<double, 8>, 4> a{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = Get(r, c);
        }
        // The right half starts as the identity; the row steps that turn the left half into the
        // identity turn this half into the inverse.
        a[r][4 + r] = 1;
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) {
                pivot = r;
            }
        }
        // This limit is absolute, while Determinant tests for exact zero. Scale (1e-13, 1, 1)
        // therefore has a non-zero determinant but gets the zero matrix here.
        if (std::fabs(a[pivot][col]) < 1e-12) {
            return Zero();
        }
        std::swap(a[pivot], a[col]);
        double inv = 1.0 / a[col][col];
        for (double& v : a[col]) {
            v *= inv;
        }
        for (int r = 0; r < 4; ++r) {
            // Unlike Determinant, this clears the column above the pivot as well as below, so no
            // back substitution is needed.
            if (r == col || a[r][col] == 0.0) {
                continue;
            }
            // Copied first, since the loop overwrites a[r][col] when c reaches col.
            double f = a[r][col];
            for (int c = 0; c < 8; ++c) {
                a[r][c] -= f * a[col][c];
            }
        }
    }
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out.Set(r, c, static_cast<float>(a[r][4 + c]));
        }
    }
    return out;
}

} // namespace engine
