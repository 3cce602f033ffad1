/*
 * Pins down the conventions of Matrix4x4 with results worked out by hand: rotation and composition
 * order, column storage, the treatment of w, and what a singular matrix inverts to. Results of
 * rotation or inversion are compared within a small tolerance, while simple whole-number results
 * are compared exactly.
 */
#include "engine/core/Matrix4x4.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5) << what;
}

struct PointCase {
    const char* name;
    Matrix4x4 matrix;
    Vector3 point;
    Vector3 expected;
};

TEST(Matrix4x4Test, TransformsPoints) {
    // In the second row, (1, 0, 0) scales to (2, 0, 0), turns 90 degrees about z to (0, 2, 0),
    // then moves by (1, 2, 3) to (1, 4, 3).
    const PointCase cases[] = {
        {"identity", Matrix4x4::Identity(), {1, 2, 3}, {1, 2, 3}},
        {"scale then rotate then translate", Matrix4x4::TRS({1, 2, 3}, {0, 0, 90}, {2, 1, 1}), {1, 0, 0}, {1, 4, 3}},
        {"y half turn mirrors x", Matrix4x4::Rotate({0, 180, 0}), {1, 2, 0}, {-1, 2, 0}},
        {"x quarter turn", Matrix4x4::Rotate({90, 0, 0}), {0, 1, 0}, {0, 0, 1}},
        // z applies first: x then z would leave (1, 0, 0) at (0, 1, 0).
        {"z before x", Matrix4x4::Rotate({90, 0, 90}), {1, 0, 0}, {0, 0, 1}},
        {"translate after scale", Matrix4x4::Translate({1, 0, 0}) * Matrix4x4::Scale({2, 2, 2}), {1, 0, 0}, {3, 0, 0}},
        {"scale after translate", Matrix4x4::Scale({2, 2, 2}) * Matrix4x4::Translate({1, 0, 0}), {1, 0, 0}, {4, 0, 0}},
    };
    for (const PointCase& c : cases) {
        ExpectNear(c.matrix.MultiplyPoint(c.point), c.expected, c.name);
        // The matrices in the table are affine, so w stays 1 and both methods must agree.
        ExpectNear(c.matrix.MultiplyPoint3x4(c.point), c.expected, c.name);
    }
}

TEST(Matrix4x4Test, VectorsIgnoreTranslationAndOnlyFullPointsDivideByW) {
    Matrix4x4 m = Matrix4x4::TRS({5, 5, 5}, {0, 0, 90}, {1, 1, 1});
    ExpectNear(m.MultiplyVector({1, 0, 0}), {0, 1, 0}, "vector");

    Matrix4x4 projective = Matrix4x4::Identity();
    projective.Set(3, 3, 2);
    ExpectNear(projective.MultiplyPoint({2, 4, 6}), {1, 2, 3}, "divided by w");
    ExpectNear(projective.MultiplyPoint3x4({2, 4, 6}), {2, 4, 6}, "affine part only");
}

TEST(Matrix4x4Test, InverseUndoesAndSingularGivesZero) {
    Matrix4x4 m = Matrix4x4::TRS({1, -2, 0.5f}, {10, 20, 30}, {2, 3, 4});
    Matrix4x4 product = m * m.Inverse();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(product(row, column), row == column ? 1.0f : 0.0f, 1e-5) << row << "," << column;
        }
    }
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint({3, 1, 2})), {3, 1, 2}, "round trip");
    // Rotation and translation leave the determinant alone, so it is the product of the scales: 2
    // * 3 * 4 = 24.
    EXPECT_NEAR(m.Determinant(), 24, 1e-4);

    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.Determinant(), 0);
    EXPECT_EQ(flat.Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4Test, StoresColumnByColumn) {
    Matrix4x4 m = Matrix4x4::Translate({7, 8, 9});
    // Translation x sits in row 0 of column 3, so its index is 3 * 4 + 0 = 12.
    EXPECT_EQ(m.values[12], 7);
    EXPECT_EQ(m(1, 3), 8);
    EXPECT_EQ(m.GetPosition(), (Vector3{7, 8, 9}));
    EXPECT_EQ(m.Transpose()(3, 2), 9);
    EXPECT_TRUE(Matrix4x4::Identity().IsIdentity());
    EXPECT_FALSE(m.IsIdentity());
}

} // namespace
} // namespace engine
