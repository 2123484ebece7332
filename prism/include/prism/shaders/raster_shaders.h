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
// without smooth shading; the ubershader always does. "BoundedTextures" programs bind a fixed
// kBoundedTextureSlots textures, for devices without descriptor indexing. Of the specialisation
// modules only the "PrimitiveDepth" ones write the pixel's depth (the primitive's, for draws whose
// depth source is the primitive): a program that declares a depth output gives up the early depth
// test, so the others leave depth to the rasteriser. The ubershader always writes it.

#include <cstdint>
#include <span>

namespace Prism {

enum class RasterShaderId : uint32_t {
    UberVS,
    VS,
    FlatVS,
    PostBlendNoiseAddPS,
    PostBlendNoiseSubtractPS,
    PostBlendNoiseNegativeSubtractPS,
    UberPS,
    UberMSPS,
    UberBoundedTexturesPS,
    UberBoundedTexturesMSPS,
    UberSeparateAlphaPS,
    UberSeparateAlphaMSPS,
    UberSeparateAlphaBoundedTexturesPS,
    UberSeparateAlphaBoundedTexturesMSPS,
    PS,
    MSPS,
    BoundedTexturesPS,
    BoundedTexturesMSPS,
    SeparateAlphaPS,
    SeparateAlphaMSPS,
    SeparateAlphaBoundedTexturesPS,
    SeparateAlphaBoundedTexturesMSPS,
    PrimitiveDepthPS,
    PrimitiveDepthMSPS,
    PrimitiveDepthBoundedTexturesPS,
    PrimitiveDepthBoundedTexturesMSPS,
    PrimitiveDepthSeparateAlphaPS,
    PrimitiveDepthSeparateAlphaMSPS,
    PrimitiveDepthSeparateAlphaBoundedTexturesPS,
    PrimitiveDepthSeparateAlphaBoundedTexturesMSPS,
    FlatPS,
    FlatMSPS,
    FlatBoundedTexturesPS,
    FlatBoundedTexturesMSPS,
    FlatSeparateAlphaPS,
    FlatSeparateAlphaMSPS,
    FlatSeparateAlphaBoundedTexturesPS,
    FlatSeparateAlphaBoundedTexturesMSPS,
    FlatPrimitiveDepthPS,
    FlatPrimitiveDepthMSPS,
    FlatPrimitiveDepthBoundedTexturesPS,
    FlatPrimitiveDepthBoundedTexturesMSPS,
    FlatPrimitiveDepthSeparateAlphaPS,
    FlatPrimitiveDepthSeparateAlphaMSPS,
    FlatPrimitiveDepthSeparateAlphaBoundedTexturesPS,
    FlatPrimitiveDepthSeparateAlphaBoundedTexturesMSPS,
    Count,
};

constexpr uint32_t kBoundedTextureSlots = 16;

std::span<const uint32_t> rasterShaderSpirv(RasterShaderId id);

// What a device's pixel programs need besides the description: dual-source blending or a second
// target, a fixed number of textures without descriptor indexing, and the sample count.
struct RasterPixelTarget {
    bool dualSourceBlending = true;
    bool boundedTextures = false;
    bool multisampled = false;
};

RasterShaderId ubershaderPixelShader(const RasterPixelTarget& target);
RasterShaderId specialisationVertexShader(bool flatColor);
RasterShaderId specialisationPixelShader(bool flatColor, bool primitiveDepth, const RasterPixelTarget& target);

}  // namespace Prism
