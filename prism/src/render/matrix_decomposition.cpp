#include "prism/render/matrix_decomposition.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Prism {

namespace {

struct Vec3 {
    float x, y, z;
};

Vec3 xyz(const Vector4& v) { return {v[0], v[1], v[2]}; }

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float length(const Vec3& a) { return std::sqrt(dot(a, a)); }

Vec3 scaled(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

Vec3 minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vec3 divided(const Vec3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float component(const Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

float lerp(float a, float b, float weight) { return a + (b - a) * weight; }

float dot4(const Vector4& a, const Vector4& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

Vector4 quaternionFromRows(const Vec3 (&rows)[3]) {
    Vector4 q{};
    const float t = rows[0].x + rows[1].y + rows[2].z;
    if (t > 0.0f) {
        float s = std::sqrt(t + 1.0f);
        q[3] = s * 0.5f;
        s = 0.5f / s;
        q[0] = (rows[1].z - rows[2].y) * s;
        q[1] = (rows[2].x - rows[0].z) * s;
        q[2] = (rows[0].y - rows[1].x) * s;
        return q;
    }
    auto diagonal = [&](int i) { return component(rows[i], i); };
    int i = diagonal(1) > diagonal(0) ? 1 : 0;
    if (diagonal(2) > diagonal(i)) {
        i = 2;
    }
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    float s = std::sqrt(diagonal(i) - diagonal(j) - diagonal(k) + 1.0f);
    q[i] = s * 0.5f;
    s = 0.5f / s;
    q[j] = (component(rows[i], j) + component(rows[j], i)) * s;
    q[k] = (component(rows[i], k) + component(rows[k], i)) * s;
    q[3] = (component(rows[j], k) - component(rows[k], j)) * s;
    return q;
}

Matrix4 rotationMatrix(const Vector4& q) {
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    Matrix4 r = identityMatrix();
    r[0] = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f};
    r[1] = {2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f};
    r[2] = {2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f};
    return r;
}

Vector4 normalized(const Vector4& q) {
    const float n = std::sqrt(dot4(q, q));
    return {q[0] / n, q[1] / n, q[2] / n, q[3] / n};
}

}  // namespace

bool decomposeMatrix(const Matrix4& matrix, Vector4& rotation, Vector4& scale, Vector4& skew, Vector4& translation,
                     Vector4& perspective, bool& flipped) {
    constexpr float epsilon = FLT_EPSILON;
    Matrix4 m = matrix;
    if (std::fabs(m[3][3]) < epsilon) {
        return false;
    }
    const float w = m[3][3];
    for (auto& row : m) {
        for (float& e : row) {
            e /= w;
        }
    }
    Matrix4 p = m;
    p[0][3] = p[1][3] = p[2][3] = 0.0f;
    p[3][3] = 1.0f;
    if (std::fabs(determinant3(p)) < epsilon) {
        return false;
    }
    if (std::fabs(m[0][3]) >= epsilon || std::fabs(m[1][3]) >= epsilon || std::fabs(m[2][3]) >= epsilon) {
        // Column 3 is the affine part times the perspective column, so the affine part's
        // inverse recovers the perspective terms.
        const Vector4 r = {m[0][3], m[1][3], m[2][3], m[3][3]};
        const Matrix4 inv = inverse(p);
        for (int i = 0; i < 4; i++) {
            perspective[i] = inv[i][0] * r[0] + inv[i][1] * r[1] + inv[i][2] * r[2] + inv[i][3] * r[3];
        }
        m[0][3] = m[1][3] = m[2][3] = 0.0f;
        m[3][3] = 1.0f;
    } else {
        perspective = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    translation = {m[3][0], m[3][1], m[3][2], m[3][3]};

    Vec3 rows[3] = {xyz(m[0]), xyz(m[1]), xyz(m[2])};
    scale[0] = length(rows[0]);
    rows[0] = divided(rows[0], scale[0]);
    skew[2] = dot(rows[0], rows[1]);
    rows[1] = minus(rows[1], scaled(rows[0], skew[2]));
    scale[1] = length(rows[1]);
    rows[1] = divided(rows[1], scale[1]);
    skew[2] /= scale[1];
    skew[1] = dot(rows[0], rows[2]);
    rows[2] = minus(rows[2], scaled(rows[0], skew[1]));
    skew[0] = dot(rows[1], rows[2]);
    rows[2] = minus(rows[2], scaled(rows[1], skew[0]));
    scale[2] = length(rows[2]);
    rows[2] = divided(rows[2], scale[2]);
    skew[1] /= scale[2];
    skew[0] /= scale[2];

    flipped = dot(rows[0], cross(rows[1], rows[2])) < 0.0f;
    if (flipped) {
        for (int i = 0; i < 3; i++) {
            scale[i] = -scale[i];
            rows[i] = scaled(rows[i], -1.0f);
        }
    }
    rotation = quaternionFromRows(rows);
    return true;
}

void DecomposedTransform::decompose(const Matrix4& m) {
    *this = DecomposedTransform{};
    bool mirrored = false;
    valid = decomposeMatrix(m, rotation, scale, skew, translation, perspective, mirrored);
    flipped = mirrored;
}

Matrix4 composeMatrix(const Vector4& rotation, const Vector4& scale, const Vector4& skew, const Vector4& translation,
                      const Vector4& perspective) {
    Matrix4 m = identityMatrix();
    for (int i = 0; i < 4; i++) {
        m[i][3] = perspective[i];
    }
    Matrix4 t = identityMatrix();
    t[3] = {translation[0], translation[1], translation[2], 1.0f};
    m = multiply(t, m);
    m = multiply(rotationMatrix(rotation), m);
    const struct {
        int row, column;
        float value;
    } shears[] = {{2, 1, skew[0]}, {2, 0, skew[1]}, {1, 0, skew[2]}};
    for (const auto& shear : shears) {
        if (std::fabs(shear.value) > 0.0f) {
            Matrix4 k = identityMatrix();
            k[shear.row][shear.column] = shear.value;
            m = multiply(k, m);
        }
    }
    for (int r = 0; r < 3; r++) {
        for (float& e : m[r]) {
            e *= scale[r];
        }
    }
    return m;
}

DecomposedTransform interpolateDecomposed(const DecomposedTransform& previous, const DecomposedTransform& current,
                                          float weight, bool position, bool rotation, bool scale, bool skew,
                                          bool perspective, bool sineWeighted) {
    DecomposedTransform result = current;
    auto lerpXYZ = [&](const Vector4& a, const Vector4& b) {
        return Vector4{lerp(a[0], b[0], weight), lerp(a[1], b[1], weight), lerp(a[2], b[2], weight), a[3]};
    };
    if (position) {
        result.translation = lerpXYZ(previous.translation, current.translation);
    }
    if (scale) {
        result.scale = lerpXYZ(previous.scale, current.scale);
    }
    if (skew) {
        result.skew = lerpXYZ(previous.skew, current.skew);
    }
    if (perspective) {
        for (int i = 0; i < 4; i++) {
            result.perspective[i] = lerp(previous.perspective[i], current.perspective[i], weight);
        }
    }
    if (rotation) {
        const Vector4& q0 = previous.rotation;
        Vector4 q1 = current.rotation;
        if (dot4(q0, q1) <= 0.0f) {
            q1 = {-q1[0], -q1[1], -q1[2], -q1[3]};
        }
        // Spherical weights keep the angular speed constant; where the rotations coincide (or
        // without sine weighting) a normalised linear blend serves.
        float a = 1.0f - weight;
        float b = weight;
        if (sineWeighted) {
            const float theta = vectorAcos(Vector4{std::clamp(dot4(q0, q1), -1.0f, 1.0f), 0, 0, 0})[0];
            const Vector4 sines = vectorSin(Vector4{theta, (1.0f - weight) * theta, weight * theta, 0});
            if (sines[0] != 0.0f) {
                a = sines[1] / sines[0];
                b = sines[2] / sines[0];
            }
        }
        Vector4 q;
        for (int i = 0; i < 4; i++) {
            q[i] = q0[i] * a + q1[i] * b;
        }
        result.rotation = normalized(q);
    }
    result.valid = 1;
    return result;
}

Matrix4 lerpMatrixParts(const Matrix4& previous, const Matrix4& current, bool position, bool rotation, bool perspective,
                        float weight) {
    Matrix4 m = current;
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            const bool upper = r < 3 && c < 3;
            const bool translation = r == 3 && c < 3;
            const bool projective = c == 3;
            if ((upper && rotation) || (translation && position) || (projective && perspective)) {
                m[r][c] = lerp(previous[r][c], current[r][c], weight);
            }
        }
    }
    return m;
}

Matrix4 lerpMatrix(const Matrix4& previous, const Matrix4& current, float weight) {
    Matrix4 m;
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            m[r][c] = lerp(previous[r][c], current[r][c], weight);
        }
    }
    return m;
}

float matrixDistance(const Matrix4& a, const Matrix4& b) {
    float sum = 0.0f;
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            sum += std::fabs(a[r][c] - b[r][c]);
        }
    }
    return sum;
}

Vector4 vectorAcos(const Vector4& v) { return {std::acos(v[0]), std::acos(v[1]), std::acos(v[2]), std::acos(v[3])}; }

Vector4 vectorSin(const Vector4& v) { return {std::sin(v[0]), std::sin(v[1]), std::sin(v[2]), std::sin(v[3])}; }

}  // namespace Prism
