/*
 * Does the arithmetic of 3 by 3 float matrices for moving and turning points in the plane. The
 * first two columns turn or scale and the third shifts; CTrack uses it to rotate its points.
 */
#include "tracks/Matrix3x3.h"

#include <cmath>

void CMatrix3x3::SetIdentity()
{
    for (auto& row : m_a)
        for (float& value : row) value = 0.0f;
    m_a[0][0] = m_a[1][1] = m_a[2][2] = 1.0f;
}

// Replaces whatever the matrix held. The origin is added after the turn, so it is a shift and not
// the centre of rotation: with angle 0 and origin (5, 7), the point (1, 2) goes to (6, 9).
void CMatrix3x3::SetRotation(float angle, POINT origin)
{
    SetIdentity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m_a[0][0] = c;
    m_a[0][1] = -s;
    m_a[0][2] = static_cast<float>(origin.x);
    m_a[1][0] = s;
    m_a[1][1] = c;
    m_a[1][2] = static_cast<float>(origin.y);
}

void CMatrix3x3::TransformPoint(float& x, float& y) const
{
    // Both results are worked out before either is stored, since y still needs the old x. The
    // bottom row is ignored, which is right as long as it stays 0, 0, 1.
    const float nx = m_a[0][0] * x + m_a[0][1] * y + m_a[0][2];
    const float ny = m_a[1][0] * x + m_a[1][1] * y + m_a[1][2];
    x = nx;
    y = ny;
}

// The matrix must have an inverse: a determinant of 0 leaves infinities or NaNs in the cells.
void CMatrix3x3::Invert()
{
    // A reference to the matrix itself, so the cofactors go to a separate array and nothing is
    // overwritten before the determinant is known.
    const auto& a = m_a;
    // Cofactors, stored transposed: the adjugate.
    float adj[3][3];
    adj[0][0] = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    adj[0][1] = a[0][2] * a[2][1] - a[0][1] * a[2][2];
    adj[0][2] = a[0][1] * a[1][2] - a[0][2] * a[1][1];
    adj[1][0] = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    adj[1][1] = a[0][0] * a[2][2] - a[0][2] * a[2][0];
    adj[1][2] = a[0][2] * a[1][0] - a[0][0] * a[1][2];
    adj[2][0] = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    adj[2][1] = a[0][1] * a[2][0] - a[0][0] * a[2][1];
    adj[2][2] = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    // Expands along the first row. The cofactors it needs lie in the first column of adj because
    // that is stored transposed.
    const float determinant = a[0][0] * adj[0][0] + a[0][1] * adj[1][0] + a[0][2] * adj[2][0];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m_a[r][c] = adj[r][c] / determinant;
}

CMatrix3x3& CMatrix3x3::operator*=(float value)
{
    for (auto& row : m_a)
        for (float& v : row) v *= value;
    return *this;
}

// Adds to all nine cells, the bottom row included, so the result no longer moves points as a plain
// turn and shift.
CMatrix3x3& CMatrix3x3::operator+=(float value)
{
    for (auto& row : m_a)
        for (float& v : row) v += value;
    return *this;
}

CMatrix3x3& CMatrix3x3::operator-=(float value)
{
    for (auto& row : m_a)
        for (float& v : row) v -= value;
    return *this;
}

CMatrix3x3& CMatrix3x3::operator/=(float value)
{
    for (auto& row : m_a)
        for (float& v : row) v /= value;
    return *this;
}

// The other matrix goes on the right, so a point transformed by the result passes through other
// first and then through this one. Swapping the two gives another result.
CMatrix3x3& CMatrix3x3::operator*=(const CMatrix3x3& other)
{
    // Built aside, because each cell needs a whole row of old values, and so that a matrix can be
    // multiplied by itself.
    float product[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            product[r][c] = m_a[r][0] * other.m_a[0][c] + m_a[r][1] * other.m_a[1][c] + m_a[r][2] * other.m_a[2][c];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m_a[r][c] = product[r][c];
    return *this;
}

CMatrix3x3& CMatrix3x3::operator+=(const CMatrix3x3& other)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m_a[r][c] += other.m_a[r][c];
    return *this;
}

CMatrix3x3& CMatrix3x3::operator-=(const CMatrix3x3& other)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m_a[r][c] -= other.m_a[r][c];
    return *this;
}
