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

inline float dotInOrder(const Vec3& a, const Vec3& b) {
    const float xy = a[0] * b[0] + a[1] * b[1];
    return xy + a[2] * b[2];
}

inline Vec3 normalOf(const uint8_t* bytes) {
    return {float(int8_t(bytes[0])) * (1.0f / 128.0f), float(int8_t(bytes[1])) * (1.0f / 128.0f),
            float(int8_t(bytes[2])) * (1.0f / 128.0f)};
}

struct ReferenceLight {
    Vec3 direction;
    Vec3 color;
};

// The ambient colour (the last light) plus each directional light's colour by its facing, each
// channel clamped to full intensity.
inline Vec3 litColor(const RowMatrix& world, const Vec3& normal, const std::vector<ReferenceLight>& lights) {
    Vec3 sum = lights.back().color;
    for (size_t i = 0; i + 1 < lights.size(); i++) {
        const float facing = std::max(dotInOrder(normal, toModelSpace(world, lights[i].direction)), 0.0f);
        for (size_t c = 0; c < 3; c++) {
            sum[c] = sum[c] + lights[i].color[c] * facing;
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
