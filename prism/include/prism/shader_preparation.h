#pragma once
// How the GPU shaders will treat a draw call: which texels the colour combiner reads, whether the
// blender has a fixed-function fast path, and the shader flags word built from them.

#include "prism/draw_call.h"

#include <cstdint>

namespace Prism {

// Unified combiner input codes, one number per meaning whatever the input slot (0 a, 1 b, 2 c, 3 d).
constexpr std::uint32_t kColorCombined = 0;
constexpr std::uint32_t kColorTexel0 = 1;
constexpr std::uint32_t kColorTexel1 = 2;
constexpr std::uint32_t kColorTexel0Alpha = 9;
constexpr std::uint32_t kColorTexel1Alpha = 10;
constexpr std::uint32_t kColorOne = 19;
constexpr std::uint32_t kColorZero = 20;
constexpr std::uint32_t colorInputCode(std::uint32_t slot, std::uint32_t raw) {
    if (raw <= 5 && slot <= 3) {
        return raw;
    }
    switch (slot) {
        case 0:
            return raw == 6 ? kColorOne : raw == 7 ? 16 : kColorZero;
        case 1:
            return raw == 6 ? 6 : raw == 7 ? 17 : kColorZero;
        case 2:
            if (raw == 6) {
                return 7;
            }
            if (raw == 7) {
                return 8;
            }
            return raw <= 14 ? raw + 1 : raw == 15 ? 18 : kColorZero;
        case 3:
            return raw == 6 ? kColorOne : kColorZero;
        default:
            return kColorZero;
    }
}

constexpr std::uint32_t alphaInputCode(std::uint32_t raw, std::uint32_t slot) {
    if (slot == 2) {
        return raw == 0 ? 6 : raw <= 5 ? raw : raw == 6 ? 7 : 9;
    }
    return raw <= 5 ? raw : raw == 6 ? 8 : 9;
}

// The texels the combiner reads (bit 0 texel 0, bit 1 texel 1), both from one look at it.
// `combine` holds the G_SETCOMBINE words as the RDP stores them: first word in the low half.
std::uint32_t combinerTexels(std::uint64_t combine, std::uint32_t otherModeHigh, bool checkCycles);

struct BlenderAnalysis {
    // Per cycle: constant or pass-through, uses its B input, reads memory.
    std::array<std::array<bool, 3>, 2> cycles{};
    bool memoryIndependent = true;
    std::uint32_t fastPathMode = 0;
};
BlenderAnalysis analyzeBlender(std::uint32_t otherModeLow, std::uint32_t otherModeHigh);

bool tileExceedsTMEM(const TileDescriptor& tile, std::uint16_t width, std::uint16_t height, std::uint32_t tlutMode);
// Steps of +1.0 or -1.0 texel per pixel in both directions.
bool isUnscaledRect(const DrawCall& drawCall);

}  // namespace Prism
