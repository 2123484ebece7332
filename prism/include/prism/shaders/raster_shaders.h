#pragma once
// The raster programs as SPIR-V words, compiled when the program is built. The ubershader reads
// each draw's description (`RenderParams`) from the "DynamicRenderParams" buffer; the
// specialisation modules declare it as specialisation constants instead (SpecId 0 otherModeL,
// 1 otherModeH, 2 colorCombinerL, 3 colorCombinerH, 4 flags) and carry no debug instructions.
// Entry points: "VSMain" and "PSMain".
//
// Pixel programs come in two families: dual-source, whose colour and blend weight are the two
// sources of target 0, and separate-alpha, whose coverage goes to a second target (location 1)
// for devices without dual-source blending. "Flat" modules also pass a flat colour for draws
// without smooth shading; the ubershader always does.

#include <cstdint>
#include <span>

namespace Prism {

enum class RasterShaderId : uint32_t {
    UberVS,
    UberPS,
    UberMSPS,
    UberSeparateAlphaPS,
    UberSeparateAlphaMSPS,
    // Dual-source, single sample, for devices without descriptor indexing: the texture array
    // is a fixed kBoundedTextureSlots textures.
    UberBoundedTexturesPS,
    VS,
    FlatVS,
    PS,
    MSPS,
    FlatPS,
    FlatMSPS,
    SeparateAlphaPS,
    SeparateAlphaMSPS,
    FlatSeparateAlphaPS,
    FlatSeparateAlphaMSPS,
    Count,
};

constexpr uint32_t kBoundedTextureSlots = 16;

std::span<const uint32_t> rasterShaderSpirv(RasterShaderId id);

// The ubershader's pixel program for a device's blending and a sample count.
RasterShaderId ubershaderPixelShader(bool dualSourceBlending, uint32_t sampleCount);

}  // namespace Prism
