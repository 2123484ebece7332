#pragma once
// 4x4 float matrices in row-vector form (a point is a row vector on the left; row 3 translates).

#include <array>
#include <cstdint>

class GuestMemory;

namespace Prism {

using Matrix4 = std::array<std::array<float, 4>, 4>;
using Vector4 = std::array<float, 4>;

Matrix4 identityMatrix();
Matrix4 zeroMatrix();
Matrix4 multiply(const Matrix4& a, const Matrix4& b);
// Of the upper 3x3 part.
float determinant3(const Matrix4& m);
// The transposed cofactor matrix and the determinant by cofactors along row 0.
Matrix4 adjugate(const Matrix4& m, float& determinant);
// General cofactor inverse; a singular matrix is not guarded (the result is not finite).
Matrix4 inverse(const Matrix4& m);
Vector4 transformPoint(float x, float y, float z, const Matrix4& m);

bool isAffineMatrix(const Matrix4& m);
bool isIdentityMatrix(const Matrix4& m);

// The microcode's 64-byte 16.16 matrix at guest address `address`: sixteen integer halves, then
// sixteen fraction halves.
Matrix4 fixedMatrixToFloat(const GuestMemory& memory, std::uint32_t address);
// Sixteen row-major floats at guest address `address`.
Matrix4 floatMatrixAt(const GuestMemory& memory, std::uint32_t address);
void setMatrixElementInteger(Matrix4& m, int row, int column, std::uint16_t value);
void setMatrixElementFraction(Matrix4& m, int row, int column, std::uint16_t value);

}  // namespace Prism
