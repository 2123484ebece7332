#include "prism/matrix.h"

#include "formats/graphics_records.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Prism {

Matrix4 identityMatrix() {
    Matrix4 m = zeroMatrix();
    for (int i = 0; i < 4; ++i) {
        m[i][i] = 1.0f;
    }
    return m;
}

Matrix4 zeroMatrix() { return Matrix4{}; }

Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
        }
    }
    return r;
}

float determinant3(const Matrix4& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Vector4 transformPoint(float x, float y, float z, const Matrix4& m) {
    Vector4 r{};
    for (int j = 0; j < 4; ++j) {
        r[j] = x * m[0][j] + y * m[1][j] + z * m[2][j] + m[3][j];
    }
    return r;
}

Matrix4 adjugate(const Matrix4& m, float& determinant) {
    const float* a = &m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4 r{};
    for (int i = 0; i < 16; ++i) {
        r[i / 4][i % 4] = inv[i];
    }
    return r;
}

Matrix4 inverse(const Matrix4& m) {
    float det = 0;
    Matrix4 r = adjugate(m, det);
    const float invDet = 1.0f / det;
    for (auto& row : r) {
        for (float& e : row) {
            e *= invDet;
        }
    }
    return r;
}

bool isAffineMatrix(const Matrix4& m) {
    return m[0][3] == 0.0f && m[1][3] == 0.0f && m[2][3] == 0.0f && m[3][3] == 1.0f;
}

bool isIdentityMatrix(const Matrix4& m) { return m == identityMatrix(); }

Matrix4 fixedMatrixToFloat(const GuestMemory& memory, std::uint32_t address) {
    Matrix4 m{};
    const formats::gbi::velm_mtx fixedMatrix{memory, address};
    for (std::uint32_t n = 0; n < 16; ++n) {
        const std::int32_t whole = fixedMatrix.integers[n];
        const std::uint32_t fraction = fixedMatrix.fractions[n];
        const std::int32_t fixed = static_cast<std::int32_t>((static_cast<std::uint32_t>(whole) << 16) | fraction);
        m[n / 4][n % 4] = static_cast<float>(fixed) / 65536.0f;
    }
    return m;
}

Matrix4 floatMatrixAt(const GuestMemory& memory, std::uint32_t address) {
    Matrix4 m{};
    for (std::uint32_t n = 0; n < 16; ++n) {
        m[n / 4][n % 4] = memory.f32(address + 4 * n);
    }
    return m;
}

namespace {

// Truncated toward zero, clamped to the 16.16 range (a matrix element can hold any float).
std::int32_t toFixed(float value) {
    const double fixed = static_cast<double>(value) * 65536.0;
    if (std::isnan(fixed)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(fixed, -2147483648.0, 2147483647.0));
}
float fromFixed(std::int32_t fixed) { return static_cast<float>(fixed) / 65536.0f; }

}  // namespace

void setMatrixElementInteger(Matrix4& m, int row, int column, std::uint16_t value) {
    const auto fixed = static_cast<std::uint32_t>(toFixed(m[row][column]));
    m[row][column] =
        fromFixed(static_cast<std::int32_t>((static_cast<std::uint32_t>(value) << 16) | (fixed & 0xFFFFu)));
}

void setMatrixElementFraction(Matrix4& m, int row, int column, std::uint16_t value) {
    const auto fixed = static_cast<std::uint32_t>(toFixed(m[row][column]));
    m[row][column] = fromFixed(static_cast<std::int32_t>((fixed & 0xFFFF0000u) | value));
}

}  // namespace Prism
