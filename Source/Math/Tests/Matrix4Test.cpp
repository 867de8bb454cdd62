/*
 * Checks the 4x4 float matrix: its storage order, the order in which a product applies its
 * factors, the building of a transform, and the inverse. A shared table of translation, scale and
 * rotation cases drives both the transform test and the inverse test. The transform test compares
 * the matrix with Transform3 and with a product of single-purpose matrices, so two separate routes
 * must agree. The inverse tests then cover invertible matrices and the zero matrix returned for
 * singular ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Math/Matrix4.h"
#include "Math/Transform3.h"

using math::Matrix4f;
using math::Quaternionf;
using math::Vector3f;
using math::Vector4f;

namespace {

// The index in the failure text is the storage index, column times 4 plus row: index 13 is row 1
// of column 3.
void expectNear(const Matrix4f& actual, const Matrix4f& expected, float tolerance, const std::string& what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " index " << i;
}

void expectNear(const Vector3f& actual, const Vector3f& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

const float kQuarterTurn = 1.5707963f;

struct TransformCase {
    const char* name;
    Vector3f translation;
    Vector3f scale;
    Quaternionf rotation;
};

// The early cases isolate one ingredient, so a failing name points to the factor at fault. The
// last mixes a rotation with a non-uniform scale, where exchanging the two would change the
// result.
const TransformCase kTransforms[] = {
    {"identity", {0, 0, 0}, {1, 1, 1}, {}},
    {"translation", {1, -2, 3}, {1, 1, 1}, {}},
    {"non-uniform scale", {0, 0, 0}, {2, 3, 4}, {}},
    {"quarter turn about z", {1, 0, 0}, {1, 1, 1}, Quaternionf::fromAxisAngle({0, 0, 1}, kQuarterTurn)},
    {"everything", {5, 6, -7}, {0.5f, 2, 3}, Quaternionf::fromAxisAngle({1, 2, 3}, 0.7f)},
};

} // namespace

TEST(Matrix4, StoresColumnMajorWithTranslationInTheLastColumn) {
    const Matrix4f t = Matrix4f::makeTranslation({7, 8, 9});
    EXPECT_EQ(t[12], 7);
    EXPECT_EQ(t[13], 8);
    EXPECT_EQ(t[14], 9);
    EXPECT_EQ(t[15], 1);
    EXPECT_EQ(t[3], 0);
    // Comparing addresses shows that at(row, column) refers to the stored element itself and not
    // to a copy: 3 · 4 + 1 = 13.
    EXPECT_EQ(&t.at(1, 3), &t[13]);
    const Vector4f moved = t * Vector4f{1, 1, 1, 1};
    EXPECT_EQ(moved, (Vector4f{8, 9, 10, 1}));
    // A direction (w = 0) is not translated.
    EXPECT_EQ(t * Vector4f(1, 1, 1, 0), (Vector4f{1, 1, 1, 0}));
}

TEST(Matrix4, ProductAppliesTheRightFactorFirst) {
    const Matrix4f translate = Matrix4f::makeTranslation({1, 0, 0});
    const Matrix4f scale = Matrix4f::makeScale({2, 2, 2});
    const Vector3f p{1, 0, 0};
    // Scale then translate: 1·2 + 1 = 3; translate then scale: (1 + 1)·2 = 4.
    EXPECT_EQ((translate * scale).transformPoint(p), (Vector3f{3, 0, 0}));
    EXPECT_EQ((scale * translate).transformPoint(p), (Vector3f{4, 0, 0}));
}

TEST(Matrix4, MakeTransformPlacesPointsLikeTheTransform) {
    const Vector3f points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5f, -2, 3}};
    for (const TransformCase& c : kTransforms) {
        const Matrix4f m = Matrix4f::makeTransform(c.translation, c.scale, c.rotation);
        // The argument orders differ: makeTransform takes scale before rotation, while Transform3f
        // takes rotation before scale.
        const math::Transform3f t{c.translation, c.rotation, c.scale};
        for (const Vector3f& p : points) expectNear(m.transformPoint(p), t.transformPoint(p), 1e-5f, c.name);
        // T · R · S built from its three factors gives the same matrix.
        const Matrix4f composed = Matrix4f::makeTranslation(c.translation) *
                                  Matrix4f::makeTransform({}, {1, 1, 1}, c.rotation) *
                                  Matrix4f::makeScale(c.scale);
        expectNear(m, composed, 1e-6f, c.name);
        // Compared exactly, since the bottom row of such a transform holds constants that no
        // rounding should touch.
        EXPECT_EQ(m.row(3), (Vector4f{0, 0, 0, 1})) << c.name;
    }
}

TEST(Matrix4, InverseUndoesTheTransform) {
    for (const TransformCase& c : kTransforms) {
        const Matrix4f m = Matrix4f::makeTransform(c.translation, c.scale, c.rotation);
        const Matrix4f inv = Matrix4f::inverse(m, 0);
        // Both products are checked, as matrix multiplication does not commute.
        expectNear(m * inv, Matrix4f::identity(), 1e-5f, c.name);
        expectNear(inv * m, Matrix4f::identity(), 1e-5f, c.name);
    }
    // A general (projective) matrix as well.
    Matrix4f p;
    // Listed in storage order, so each group of four is a column. The bottom row is 0, 1, 0, 2
    // instead of 0, 0, 0, 1, which an inverse written just for affine transforms would get wrong.
    // The determinant is 49, well away from zero.
    const float values[16] = {2, 0, 1, 0, 1, 3, 0, 1, 0, 1, 4, 0, 1, 0, 0, 2};
    for (int i = 0; i < 16; ++i) p[i] = values[i];
    expectNear(p * Matrix4f::inverse(p, 0), Matrix4f::identity(), 1e-5f, "projective");
}

TEST(Matrix4, InverseOfASingularMatrixIsZero) {
    struct Case {
        const char* name;
        Matrix4f matrix;
        float epsilon;
        bool invertible;
    };
    // The matrix counts as singular when the magnitude of its determinant is at most epsilon: 8
    // against 8 is refused, 8 against 7.9 is accepted, and so is -8 against 7.9. With epsilon 0, a
    // determinant of exactly zero is refused.
    const Case cases[] = {
        {"flattened axis", Matrix4f::makeScale({1, 0, 1}), 0, false},
        {"zero matrix", Matrix4f::zero(), 0, false},
        {"determinant 8 equal to epsilon", Matrix4f::makeScale({2, 2, 2}), 8, false},
        {"determinant 8 above epsilon", Matrix4f::makeScale({2, 2, 2}), 7.9f, true},
        {"negative determinant", Matrix4f::makeScale({-2, 2, 2}), 7.9f, true},
    };
    for (const Case& c : cases) {
        const Matrix4f inv = Matrix4f::inverse(c.matrix, c.epsilon);
        if (c.invertible) {
            expectNear(c.matrix * inv, Matrix4f::identity(), 1e-6f, c.name);
        } else {
            // The zero matrix is the failure signal, so it is compared exactly; callers can test
            // for it.
            EXPECT_EQ(inv, Matrix4f::zero()) << c.name;
        }
    }
    // The sign survives in determinant(), although inverse judges by magnitude.
    EXPECT_FLOAT_EQ(Matrix4f::makeScale({-2, 2, 2}).determinant(), -8);
}
