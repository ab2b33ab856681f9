#pragma once
// A plane transform kept as a 3 x 3 matrix of floats: a point (x, y) is the
// column (x, y, 1), rotation and translation live in the upper two rows.

#include <windows.h>

class CMatrix3x3 {
public:
    CMatrix3x3() = default;

    void SetIdentity();
    // Rotation by angle (radians) about (0, 0), then a move by origin. With
    // y growing downwards a positive angle turns the picture clockwise.
    void SetRotation(float angle, POINT origin);
    void TransformPoint(float& x, float& y) const;
    // The inverse by adjugate and determinant; a singular matrix gives
    // infinities or NaN, as the division says.
    void Invert();

    CMatrix3x3& operator*=(float value);
    CMatrix3x3& operator+=(float value);
    CMatrix3x3& operator-=(float value);
    CMatrix3x3& operator/=(float value);
    // this := this x other.
    CMatrix3x3& operator*=(const CMatrix3x3& other);
    CMatrix3x3& operator+=(const CMatrix3x3& other);
    CMatrix3x3& operator-=(const CMatrix3x3& other);

    float& At(int row, int column) { return m_a[row][column]; }
    float At(int row, int column) const { return m_a[row][column]; }

private:
    float m_a[3][3] = {};
};
