// Translations of the render interface's values into Direct3D 12's, as plain numbers: DXGI
// formats, sampler fields, view clamps and swizzles, pipeline state values. The Windows build casts
// them to the API's enumerations and checks the tables against its headers.
#pragma once

#include <cstdint>

#include "rhi/render_types.h"

namespace rhi {

// DXGI_FORMAT of a format; 0 (unknown, which every API query rejects) outside the table.
uint32_t d3d12DxgiFormat(RenderFormat format);
// Depth-stencil and render-target views take the typed depth form; shader views the colour form.
uint32_t d3d12DepthViewFormat(uint32_t dxgiFormat);
uint32_t d3d12ShaderViewFormat(uint32_t dxgiFormat);

// D3D12_SAMPLER_DESC without the API's header: the filter and the numbered modes.
struct D3D12SamplerFields {
    uint32_t filter = 0;
    uint32_t addressU = 1;
    uint32_t addressV = 1;
    uint32_t addressW = 1;
    float mipLODBias = 0.0f;
    uint32_t maxAnisotropy = 1;
    uint32_t comparisonFunc = 1;
    float borderColor[4] = {};
    float minLOD = 0.0f;
    float maxLOD = 0.0f;
};
D3D12SamplerFields d3d12SamplerFields(const RenderSamplerDesc& desc);
// D3D12_STATIC_BORDER_COLOR: transparent black 0, opaque black 1, opaque white 2.
uint32_t d3d12StaticBorderColor(RenderBorderColor color);
// D3D12_SHADER_VISIBILITY.
uint32_t d3d12ShaderVisibility(RenderShaderVisibility visibility);

// D3D12's encoded four-component mapping (0x1688 is the identity).
uint32_t d3d12ComponentMapping(const RenderComponentMapping& mapping);

// A view's mip and layer ranges, clamped to the texture.
struct D3D12ViewRange {
    uint32_t mipSlice = 0;
    uint32_t mipLevels = 0;
    uint32_t arrayIndex = 0;
    uint32_t arraySize = 0;
};
D3D12ViewRange d3d12ViewRange(const RenderTextureViewDesc& view, uint32_t textureMipLevels, uint32_t textureArraySize);

// Pipeline state values.
uint32_t d3d12Blend(RenderBlend blend);
uint32_t d3d12BlendOperation(RenderBlendOperation operation);
uint32_t d3d12ComparisonFunction(RenderComparisonFunction function);
uint32_t d3d12StencilOperation(RenderStencilOp operation);
// D3D_PRIMITIVE_TOPOLOGY (0 undefined: triangle fans have none) and D3D12_PRIMITIVE_TOPOLOGY_TYPE.
uint32_t d3d12PrimitiveTopology(RenderPrimitiveTopology topology);
uint32_t d3d12PrimitiveTopologyType(RenderPrimitiveTopology topology);
// D3D12_INDEX_BUFFER_STRIP_CUT_VALUE: index 0xFFFF cuts strips (the enumerator 1), nothing cuts
// lists (0).
uint32_t d3d12StripCutValue(RenderPrimitiveTopology topology);
// D3D12_CULL_MODE, or 0 for a mode the pipeline cannot be created with.
uint32_t d3d12CullMode(RenderCullMode mode);

// A timestamp of the GPU's ticks in nanoseconds.
uint64_t d3d12TicksToNanoseconds(uint64_t ticks, uint64_t ticksPerSecond);

}  // namespace rhi
