#include "prism/render/projection_estimates.h"

#include <algorithm>
#include <cmath>

namespace Prism {

void splitProjection(const Matrix4& m, Matrix4& view, Matrix4& projection) {
    view = identityMatrix();
    projection = identityMatrix();
    projection[2][3] = -1.0f;
    projection[3][3] = 0.0f;
    for (int i = 0; i < 4; i++) {
        view[i][2] = -m[i][3];
    }
    // Column 2 of M is the view's unit column 2 times P(2,2); projecting onto that column
    // recovers P(2,2) for every camera direction, also one with no x component.
    projection[2][2] = m[0][2] * view[0][2] + m[1][2] * view[1][2] + m[2][2] * view[2][2];
    projection[3][2] = m[3][2] - projection[2][2] * view[3][2];
    projection[0][0] = std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0] + m[2][0] * m[2][0]);
    projection[1][1] = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1] + m[2][1] * m[2][1]);
    for (int i = 0; i < 4; i++) {
        view[i][0] = m[i][0] / projection[0][0];
        view[i][1] = m[i][1] / projection[1][1];
    }
    auto hasNaN = [](const Matrix4& a) {
        return std::any_of(a.begin(), a.end(), [](const Vector4& row) {
            return std::any_of(row.begin(), row.end(), [](float e) { return std::isnan(e); });
        });
    };
    if (hasNaN(view) || hasNaN(projection)) {
        view = identityMatrix();
        projection = m;
    }
}

bool projectionIncludesView(const Matrix4& m) {
    return std::fabs(m[3][3]) >= 1e-6f && std::fabs(1.0f - m[3][3]) >= 1e-6f;
}

float projectionNearPlane(const Matrix4& m) { return std::max((m[3][2] + m[3][3]) / (m[2][2] + m[2][3]), 1e-5f); }

float projectionFarPlane(const Matrix4& m) { return std::max((m[3][2] - m[3][3]) / (m[2][2] - m[2][3]), 1e-4f); }

float projectionFovY(const Matrix4& m) { return std::max(2.0f * std::atan(-m[2][3] / m[1][1]), 0.01f); }

AffineMatrix affineRotationY(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {Vector4{c, 0, s, 0}, Vector4{0, 1, 0, 0}, Vector4{-s, 0, c, 0}};
}

AffineMatrix affineRotationX(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {Vector4{1, 0, 0, 0}, Vector4{0, c, -s, 0}, Vector4{0, s, c, 0}};
}

Matrix4 translationMatrix(const Vector4& t) {
    Matrix4 m = identityMatrix();
    m[3] = {t[0], t[1], t[2], 1.0f};
    return m;
}

std::array<float, 2> barycentricCoordinates(const std::array<float, 2>& p, const std::array<float, 2>& q,
                                            const std::array<float, 2>& r, const std::array<float, 2>& s) {
    const float d = (s[0] - r[0]) * q[1] + (r[1] - s[1]) * q[0] + s[1] * r[0] - r[1] * s[0];
    const float u = (q[1] * s[0] - s[1] * q[0] + (s[1] - q[1]) * p[0] + (q[0] - s[0]) * p[1]) / d;
    const float v = (r[1] * q[0] - q[1] * r[0] + (q[1] - r[1]) * p[0] + (r[0] - q[0]) * p[1]) / d;
    return {u, v};
}

float nextRandomFloat(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return float(state & 0xFFFFFF) / 16777216.0f;
}

}  // namespace Prism
