#pragma once
// The renderer's fixed shaders, compiled to SPIR-V when the program is built. Vertex shaders use
// the entry point "VSMain", pixel shaders "PSMain", compute shaders "CSMain".

#include <cstddef>
#include <cstdint>
#include <span>

#include "rhi/render_types.h"

namespace Prism {

enum class ShaderId : uint32_t {
    FullscreenVS,
    BoxFilterCS,
    IdleWorkCS,
    ChangesClearCS,
    RamReadChangesCS,
    RamReadFullCS,
    RamWriteColorCS,
    RamWriteDepthCS,
    RamWriteDepthMSCS,
    TextureDecodeCS,
    TextureCopyPS,
    VideoInterfacePS,
    VideoInterfacePixelScalingPS,
    CoverageRestorePS,
    CoverageRestoreMSPS,
    ChangesDrawColorPS,
    ChangesDrawDepthPS,
    DepthToColorPS,
    ColorToDepthPS,
    DepthToColorMS2PS,
    DepthToColorMS4PS,
    DepthToColorMS8PS,
    ColorToDepthMS2PS,
    ColorToDepthMS4PS,
    ColorToDepthMS8PS,
    ResolveMS2PS,
    ResolveMS4PS,
    ResolveMS8PS,
    BicubicScaleCS,
    ComposePS,
    GBufferRasterPS,
    ReinterpretCS,
    TextureFilterCS,
    HistogramAverageCS,
    HistogramClearCS,
    HistogramSetCS,
    LuminanceHistogramCS,
    PostProcessPS,
    RspModifyCS,
    RspProcessCS,
    RspSmoothNormalCS,
    RspVertexTestZCS,
    RspVertexTestZMSCS,
    RspWorldCS,
    Count,
};

struct EmbeddedShader {
    ShaderId id;
    const char* name;
    const char* entryPoint;
    const uint32_t* spirv;
    size_t spirvBytes;
};

std::span<const EmbeddedShader> embeddedShaders();
const EmbeddedShader& embeddedShader(ShaderId id);

struct ShaderBytes {
    const void* data = nullptr;
    uint64_t size = 0;
};

// The code of a shader for a device's shader format: SPIR-V for Vulkan; this build embeds no
// DXIL, so any other format gets no bytes.
ShaderBytes shaderBytes(ShaderId id, rhi::RenderShaderFormat format);

// Whether this build holds every shader of the renderer in the format: without them a device of
// that format builds no pipeline and would show nothing.
bool shaderSetEmbedded(rhi::RenderShaderFormat format);

}  // namespace Prism
