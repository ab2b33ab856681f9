/*
 * Checks the matrix by what it does to points and by single elements read through At. The
 * parameterised cases fix the order of turn and shift inside one rotation, and the tests for
 * inverse and product rest on that order. Results that come through sine or cosine are compared
 * with a tolerance; those built from small, exactly representable numbers are compared for
 * equality.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tracks/Matrix3x3.h"

namespace {

constexpr float kHalfPi = 1.5707964f;

struct RotationCase {
    float angle;
    POINT origin;
    float x, y;
    float expectedX, expectedY;
};

class RotationTest : public testing::TestWithParam<RotationCase> {};

TEST_P(RotationTest, MovesPointAsTheMatrixSays)
{
    const RotationCase& c = GetParam();
    CMatrix3x3 m;
    m.SetRotation(c.angle, c.origin);
    float x = c.x, y = c.y;
    m.TransformPoint(x, y);
    EXPECT_NEAR(x, c.expectedX, 1e-6f);
    EXPECT_NEAR(y, c.expectedY, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotationTest, testing::Values(
    RotationCase{kHalfPi, {0, 0}, 1, 0, 0, 1},
    RotationCase{kHalfPi, {0, 0}, 0, 1, -1, 0},
    RotationCase{0, {5, -3}, 1, 1, 6, -2},
    // The origin is added after the turn about (0, 0), not turned about.
    RotationCase{kHalfPi, {10, 20}, 1, 0, 10, 21},
    RotationCase{-kHalfPi, {0, 0}, 1, 0, 0, -1}));

TEST(Matrix3x3Test, DefaultIsZeroAndIdentityLeavesPoints)
{
    CMatrix3x3 zero;
    float x = 3, y = 4;
    zero.TransformPoint(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    CMatrix3x3 identity;
    identity.SetIdentity();
    x = 3, y = 4;
    identity.TransformPoint(x, y);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 4.0f);
}

TEST(Matrix3x3Test, InverseOfRotationTurnsBack)
{
    CMatrix3x3 m;
    m.SetRotation(0.7f, {12, -5});
    m.Invert();
    // The inverse of "turn by a then move by o" moves by -o then turns by -a.
    float x = 12 + std::cos(0.7f) * 2 - std::sin(0.7f) * 3;
    float y = -5 + std::sin(0.7f) * 2 + std::cos(0.7f) * 3;
    // (x, y) is where the uninverted matrix sends (2, 3), so the inverse has to bring it back
    // there.
    m.TransformPoint(x, y);
    EXPECT_NEAR(x, 2.0f, 1e-5f);
    EXPECT_NEAR(y, 3.0f, 1e-5f);

    // With a zero origin there is no shift to undo, so the inverse can be compared element by
    // element with a turn by the negative angle.
    CMatrix3x3 r, negated;
    r.SetRotation(0.7f, {0, 0});
    r.Invert();
    negated.SetRotation(-0.7f, {0, 0});
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) EXPECT_NEAR(r.At(row, col), negated.At(row, col), 1e-6f);
}

TEST(Matrix3x3Test, InvertingSingularMatrixGivesNonFiniteValues)
{
    CMatrix3x3 zero;
    // A zero matrix has determinant 0 and so no inverse; the test expects this to show as an
    // infinity or NaN in the elements.
    zero.Invert();
    EXPECT_FALSE(std::isfinite(zero.At(0, 0)));
}

TEST(Matrix3x3Test, ProductAppliesTheRightFactorFirst)
{
    CMatrix3x3 turn, move;
    turn.SetRotation(kHalfPi, {0, 0});
    move.SetRotation(0, {5, 0});
    CMatrix3x3 m = turn;
    // The point (0, 0) moves to (5, 0) and the quarter turn takes it to (0, 5). Were the turn
    // applied first, it would end at (5, 0).
    m *= move;   // move, then turn
    float x = 0, y = 0;
    m.TransformPoint(x, y);
    EXPECT_NEAR(x, 0.0f, 1e-5f);
    EXPECT_NEAR(y, 5.0f, 1e-5f);
}

TEST(Matrix3x3Test, ScalarAndElementwiseOperators)
{
    CMatrix3x3 m;
    m.SetIdentity();
    // A diagonal element goes 1, 4, 2, 3, 2.5 and one off the diagonal 0, 0, 0, 1, 0.5: the scalar
    // sum and difference reach all the elements tested, not just the diagonal.
    m *= 4.0f;
    m /= 2.0f;
    m += 1.0f;
    m -= 0.5f;
    EXPECT_EQ(m.At(0, 0), 2.5f);
    EXPECT_EQ(m.At(0, 1), 0.5f);
    CMatrix3x3 other;
    other.SetIdentity();
    m -= other;
    EXPECT_EQ(m.At(2, 2), 1.5f);
    m += other;
    m += other;
    EXPECT_EQ(m.At(1, 1), 3.5f);
    EXPECT_EQ(m.At(1, 0), 0.5f);
}

}  // namespace
