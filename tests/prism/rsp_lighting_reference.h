#pragma once
// The microcode's lighting and texture generation worked on the CPU, each float step in single
// precision and in order, for the vertex pass's results to be compared with bit for bit. Lights
// and lookAt vectors are moved into the vertex's model space (through the transpose of the world
// transform's 3x3 part, then normalised) and faced by the raw normal, read as signed fractions of
// 128. Matrices are stored a row at a time, for row vectors.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace prism_test {

using Vec3 = std::array<float, 3>;
using RowMatrix = std::array<std::array<float, 4>, 4>;

inline Vec3 toModelSpace(const RowMatrix& world, const Vec3& d) {
    Vec3 m;
    for (size_t row = 0; row < 3; row++) {
        const float xy = world[row][0] * d[0] + world[row][1] * d[1];
        m[row] = xy + world[row][2] * d[2];
    }
    const float xy = m[0] * m[0] + m[1] * m[1];
    const float length = std::sqrt(xy + m[2] * m[2]);
    return {m[0] / length, m[1] / length, m[2] / length};
}

// A model-space position through a world transform, summed in the pass's order.
inline Vec3 worldPositionOf(const RowMatrix& world, const Vec3& p) {
    Vec3 r;
    for (size_t c = 0; c < 3; c++) {
        const float xy = world[0][c] * p[0] + world[1][c] * p[1];
        r[c] = (xy + world[2][c] * p[2]) + world[3][c];
    }
    return r;
}

inline float dotInOrder(const Vec3& a, const Vec3& b) {
    const float xy = a[0] * b[0] + a[1] * b[1];
    return xy + a[2] * b[2];
}

inline Vec3 normalOf(const uint8_t* bytes) {
    return {float(int8_t(bytes[0])) * (1.0f / 128.0f), float(int8_t(bytes[1])) * (1.0f / 128.0f),
            float(int8_t(bytes[2])) * (1.0f / 128.0f)};
}

// A direction, or with a non-zero constant attenuation byte a point light's position in world
// space.
struct ReferenceLight {
    Vec3 dirPos;
    Vec3 color;
    uint32_t kc = 0;
    uint32_t kl = 0;
    uint32_t kq = 0;
};

// 1 / (kc / 8 + kl d / 256 + kq d^2 / 65536), at most 1.
inline float pointAttenuation(const ReferenceLight& light, float distanceSquared, float distance) {
    const float constantTerm = float(light.kc) * 0.125f;
    const float linearTerm = float(light.kl) * distance * (1.0f / 256.0f);
    const float quadraticTerm = float(light.kq) * distanceSquared * (1.0f / 65536.0f);
    const float sum = (constantTerm + linearTerm) + quadraticTerm;
    return sum <= 1.0f ? 1.0f : 1.0f / sum;
}

// The ambient colour (the last light) plus each light's colour by its facing (and a point light's
// attenuation), each channel clamped to full intensity.
inline Vec3 litColor(const RowMatrix& world, const Vec3& worldPosition, const Vec3& normal,
                     const std::vector<ReferenceLight>& lights) {
    Vec3 sum = lights.back().color;
    for (size_t i = 0; i + 1 < lights.size(); i++) {
        const ReferenceLight& light = lights[i];
        float strength = 1.0f;
        Vec3 direction = light.dirPos;
        if (light.kc != 0) {
            for (size_t c = 0; c < 3; c++) {
                direction[c] = light.dirPos[c] - worldPosition[c];
            }
            const float distanceSquared = dotInOrder(direction, direction);
            strength = pointAttenuation(light, distanceSquared, std::sqrt(distanceSquared));
        }
        const float facing = std::max(dotInOrder(normal, toModelSpace(world, direction)), 0.0f) * strength;
        for (size_t c = 0; c < 3; c++) {
            sum[c] = sum[c] + light.color[c] * facing;
        }
    }
    for (float& c : sum) {
        c = std::min(c, 1.0f);
    }
    return sum;
}

// One generated coordinate: the facing along a lookAt vector mapped to [0, 1] (linearly through
// acos(-facing) / pi from a cubic in |facing|, or as (facing + 1) / 2), and a full turn spanning
// scale / 64 texels.
inline float generatedTexcoord(const RowMatrix& world, const Vec3& normal, const Vec3& lookAt, bool linear,
                               float scale) {
    const float facing = std::clamp(dotInOrder(normal, toModelSpace(world, lookAt)), -1.0f, 1.0f);
    float fraction;
    if (linear) {
        const float a = std::fabs(facing);
        const float poly = ((-0.0187293f * a + 0.0742610f) * a - 0.2121144f) * a + 1.5707288f;
        const float g = std::sqrt(1.0f - a) * poly * 0.318309886f;
        fraction = facing >= 0.0f ? 1.0f - g : g;
    } else {
        fraction = (facing + 1.0f) * 0.5f;
    }
    return fraction * scale * (1.0f / 64.0f);
}

}  // namespace prism_test
