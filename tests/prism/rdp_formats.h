#pragma once
// The console's framebuffer and depth formats worked on the CPU, independently of the shaders:
// RGBA5551 with 8-bit widening, the RDP's dither matrices, and 18-bit depth compressed to 14 bits.

#include <array>
#include <cstdint>

namespace prism_test {

// Repeats the top bits into the low ones, as the console widens 5-bit channels.
inline uint32_t widen5(uint32_t c) { return c * 8 + c / 4; }

using Texel = std::array<uint8_t, 4>;

inline Texel fromRGBA16(uint32_t v) {
    return {uint8_t(widen5(v >> 11)), uint8_t(widen5((v >> 6) & 31)), uint8_t(widen5((v >> 1) & 31)),
            uint8_t(v & 1 ? 255 : 0)};
}

inline Texel fromIA16(uint32_t v) {
    const auto i = uint8_t(v >> 8);
    return {i, i, i, uint8_t(v)};
}

// The RDP's 4x4 ordered dither matrices, row by row.
constexpr uint32_t kMagicSquareRows[4][4] = {{0, 6, 1, 7}, {4, 2, 5, 3}, {3, 5, 2, 4}, {7, 1, 6, 0}};
constexpr uint32_t kBayerRows[4][4] = {{0, 4, 1, 5}, {4, 0, 5, 1}, {3, 7, 2, 6}, {7, 3, 6, 2}};
// The colour dither mode that leaves the colour undithered.
constexpr uint32_t kDitherNone = 3;

// An 8-bit channel to 5 bits: one step up when the dropped bits exceed the dither value.
inline uint32_t narrowWithDither(uint32_t c, uint32_t dither) {
    if (c % 8 > dither) {
        c = c + 8 > 255 ? 255 : c + 8;
    }
    return c / 8;
}

// Depth z in 18 bits: the exponent counts the leading ones of z (up to 7); each exponent keeps 11
// mantissa bits below them.
inline uint32_t compressZ(uint32_t z) {
    uint32_t exponent = 0;
    while (exponent < 7 && (z & (0x20000u >> exponent)) != 0) {
        exponent++;
    }
    const uint32_t shift = exponent < 6 ? 6 - exponent : 0;
    return (exponent << 11 | ((z >> shift) & 0x7FF)) << 2;
}

inline uint32_t decompressZ(uint32_t value) {
    const uint32_t exponent = value >> 13;
    const uint32_t mantissa = (value >> 2) & 0x7FF;
    const uint32_t shift = exponent < 6 ? 6 - exponent : 0;
    const uint32_t base = exponent < 7 ? 0x40000 - (0x40000 >> exponent) : 0x3F800;
    return base + (mantissa << shift);
}

}  // namespace prism_test
