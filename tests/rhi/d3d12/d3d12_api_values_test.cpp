// The value tables of the Direct3D 12 back end, checked against the API's own headers.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <d3d12.h>
// clang-format on

#include <utility>

#include "rhi/d3d12/d3d12_barrier_states.h"
#include "rhi/d3d12/d3d12_mapping.h"
#include "rhi/d3d12/d3d12_root_layout.h"

namespace {

using namespace rhi;

TEST(D3D12ApiValues, EveryFormatHasItsDxgiFormat) {
    // The depth-stencil format is kept in its typeless form; views pick the typed ones.
    const std::pair<RenderFormat, DXGI_FORMAT> formats[] = {
        {RenderFormat::UNKNOWN, DXGI_FORMAT_UNKNOWN},
        {RenderFormat::R32G32B32A32_TYPELESS, DXGI_FORMAT_R32G32B32A32_TYPELESS},
        {RenderFormat::R32G32B32A32_FLOAT, DXGI_FORMAT_R32G32B32A32_FLOAT},
        {RenderFormat::R32G32B32A32_UINT, DXGI_FORMAT_R32G32B32A32_UINT},
        {RenderFormat::R32G32B32A32_SINT, DXGI_FORMAT_R32G32B32A32_SINT},
        {RenderFormat::R32G32B32_TYPELESS, DXGI_FORMAT_R32G32B32_TYPELESS},
        {RenderFormat::R32G32B32_FLOAT, DXGI_FORMAT_R32G32B32_FLOAT},
        {RenderFormat::R32G32B32_UINT, DXGI_FORMAT_R32G32B32_UINT},
        {RenderFormat::R32G32B32_SINT, DXGI_FORMAT_R32G32B32_SINT},
        {RenderFormat::R16G16B16A16_TYPELESS, DXGI_FORMAT_R16G16B16A16_TYPELESS},
        {RenderFormat::R16G16B16A16_FLOAT, DXGI_FORMAT_R16G16B16A16_FLOAT},
        {RenderFormat::R16G16B16A16_UNORM, DXGI_FORMAT_R16G16B16A16_UNORM},
        {RenderFormat::R16G16B16A16_UINT, DXGI_FORMAT_R16G16B16A16_UINT},
        {RenderFormat::R16G16B16A16_SNORM, DXGI_FORMAT_R16G16B16A16_SNORM},
        {RenderFormat::R16G16B16A16_SINT, DXGI_FORMAT_R16G16B16A16_SINT},
        {RenderFormat::R32G32_TYPELESS, DXGI_FORMAT_R32G32_TYPELESS},
        {RenderFormat::R32G32_FLOAT, DXGI_FORMAT_R32G32_FLOAT},
        {RenderFormat::R32G32_UINT, DXGI_FORMAT_R32G32_UINT},
        {RenderFormat::R32G32_SINT, DXGI_FORMAT_R32G32_SINT},
        {RenderFormat::R8G8B8A8_TYPELESS, DXGI_FORMAT_R8G8B8A8_TYPELESS},
        {RenderFormat::R8G8B8A8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM},
        {RenderFormat::R8G8B8A8_UINT, DXGI_FORMAT_R8G8B8A8_UINT},
        {RenderFormat::R8G8B8A8_SNORM, DXGI_FORMAT_R8G8B8A8_SNORM},
        {RenderFormat::R8G8B8A8_SINT, DXGI_FORMAT_R8G8B8A8_SINT},
        {RenderFormat::B8G8R8A8_UNORM, DXGI_FORMAT_B8G8R8A8_UNORM},
        {RenderFormat::R16G16_TYPELESS, DXGI_FORMAT_R16G16_TYPELESS},
        {RenderFormat::R16G16_FLOAT, DXGI_FORMAT_R16G16_FLOAT},
        {RenderFormat::R16G16_UNORM, DXGI_FORMAT_R16G16_UNORM},
        {RenderFormat::R16G16_UINT, DXGI_FORMAT_R16G16_UINT},
        {RenderFormat::R16G16_SNORM, DXGI_FORMAT_R16G16_SNORM},
        {RenderFormat::R16G16_SINT, DXGI_FORMAT_R16G16_SINT},
        {RenderFormat::R32_TYPELESS, DXGI_FORMAT_R32_TYPELESS},
        {RenderFormat::D32_FLOAT, DXGI_FORMAT_D32_FLOAT},
        {RenderFormat::D32_FLOAT_S8_UINT, DXGI_FORMAT_R32G8X24_TYPELESS},
        {RenderFormat::R32_FLOAT, DXGI_FORMAT_R32_FLOAT},
        {RenderFormat::R32_UINT, DXGI_FORMAT_R32_UINT},
        {RenderFormat::R32_SINT, DXGI_FORMAT_R32_SINT},
        {RenderFormat::R8G8_TYPELESS, DXGI_FORMAT_R8G8_TYPELESS},
        {RenderFormat::R8G8_UNORM, DXGI_FORMAT_R8G8_UNORM},
        {RenderFormat::R8G8_UINT, DXGI_FORMAT_R8G8_UINT},
        {RenderFormat::R8G8_SNORM, DXGI_FORMAT_R8G8_SNORM},
        {RenderFormat::R8G8_SINT, DXGI_FORMAT_R8G8_SINT},
        {RenderFormat::R16_TYPELESS, DXGI_FORMAT_R16_TYPELESS},
        {RenderFormat::R16_FLOAT, DXGI_FORMAT_R16_FLOAT},
        {RenderFormat::D16_UNORM, DXGI_FORMAT_D16_UNORM},
        {RenderFormat::R16_UNORM, DXGI_FORMAT_R16_UNORM},
        {RenderFormat::R16_UINT, DXGI_FORMAT_R16_UINT},
        {RenderFormat::R16_SNORM, DXGI_FORMAT_R16_SNORM},
        {RenderFormat::R16_SINT, DXGI_FORMAT_R16_SINT},
        {RenderFormat::R8_TYPELESS, DXGI_FORMAT_R8_TYPELESS},
        {RenderFormat::R8_UNORM, DXGI_FORMAT_R8_UNORM},
        {RenderFormat::R8_UINT, DXGI_FORMAT_R8_UINT},
        {RenderFormat::R8_SNORM, DXGI_FORMAT_R8_SNORM},
        {RenderFormat::R8_SINT, DXGI_FORMAT_R8_SINT},
        {RenderFormat::BC1_TYPELESS, DXGI_FORMAT_BC1_TYPELESS},
        {RenderFormat::BC1_UNORM, DXGI_FORMAT_BC1_UNORM},
        {RenderFormat::BC1_UNORM_SRGB, DXGI_FORMAT_BC1_UNORM_SRGB},
        {RenderFormat::BC2_TYPELESS, DXGI_FORMAT_BC2_TYPELESS},
        {RenderFormat::BC2_UNORM, DXGI_FORMAT_BC2_UNORM},
        {RenderFormat::BC2_UNORM_SRGB, DXGI_FORMAT_BC2_UNORM_SRGB},
        {RenderFormat::BC3_TYPELESS, DXGI_FORMAT_BC3_TYPELESS},
        {RenderFormat::BC3_UNORM, DXGI_FORMAT_BC3_UNORM},
        {RenderFormat::BC3_UNORM_SRGB, DXGI_FORMAT_BC3_UNORM_SRGB},
        {RenderFormat::BC4_TYPELESS, DXGI_FORMAT_BC4_TYPELESS},
        {RenderFormat::BC4_UNORM, DXGI_FORMAT_BC4_UNORM},
        {RenderFormat::BC4_SNORM, DXGI_FORMAT_BC4_SNORM},
        {RenderFormat::BC5_TYPELESS, DXGI_FORMAT_BC5_TYPELESS},
        {RenderFormat::BC5_UNORM, DXGI_FORMAT_BC5_UNORM},
        {RenderFormat::BC5_SNORM, DXGI_FORMAT_BC5_SNORM},
        {RenderFormat::BC6H_TYPELESS, DXGI_FORMAT_BC6H_TYPELESS},
        {RenderFormat::BC6H_UF16, DXGI_FORMAT_BC6H_UF16},
        {RenderFormat::BC6H_SF16, DXGI_FORMAT_BC6H_SF16},
        {RenderFormat::BC7_TYPELESS, DXGI_FORMAT_BC7_TYPELESS},
        {RenderFormat::BC7_UNORM, DXGI_FORMAT_BC7_UNORM},
        {RenderFormat::BC7_UNORM_SRGB, DXGI_FORMAT_BC7_UNORM_SRGB},
    };
    static_assert(std::size(formats) == RenderFormatCount);
    for (const auto& [format, dxgi] : formats) {
        EXPECT_EQ(d3d12DxgiFormat(format), uint32_t(dxgi)) << uint32_t(format);
    }
    EXPECT_EQ(d3d12DepthViewFormat(DXGI_FORMAT_R32G8X24_TYPELESS), uint32_t(DXGI_FORMAT_D32_FLOAT_S8X24_UINT));
    EXPECT_EQ(d3d12ShaderViewFormat(DXGI_FORMAT_R32G8X24_TYPELESS), uint32_t(DXGI_FORMAT_R32_FLOAT_X8X24_TYPELESS));
    EXPECT_EQ(d3d12ShaderViewFormat(DXGI_FORMAT_D32_FLOAT), uint32_t(DXGI_FORMAT_R32_FLOAT));
}

TEST(D3D12ApiValues, ResourceStatesAreTheApis) {
    const std::pair<uint32_t, D3D12_RESOURCE_STATES> states[] = {
        {D3D12State::COMMON, D3D12_RESOURCE_STATE_COMMON},
        {D3D12State::VERTEX_AND_CONSTANT_BUFFER, D3D12_RESOURCE_STATE_VERTEX_AND_CONSTANT_BUFFER},
        {D3D12State::INDEX_BUFFER, D3D12_RESOURCE_STATE_INDEX_BUFFER},
        {D3D12State::RENDER_TARGET, D3D12_RESOURCE_STATE_RENDER_TARGET},
        {D3D12State::UNORDERED_ACCESS, D3D12_RESOURCE_STATE_UNORDERED_ACCESS},
        {D3D12State::DEPTH_WRITE, D3D12_RESOURCE_STATE_DEPTH_WRITE},
        {D3D12State::DEPTH_READ, D3D12_RESOURCE_STATE_DEPTH_READ},
        {D3D12State::NON_PIXEL_SHADER_RESOURCE, D3D12_RESOURCE_STATE_NON_PIXEL_SHADER_RESOURCE},
        {D3D12State::PIXEL_SHADER_RESOURCE, D3D12_RESOURCE_STATE_PIXEL_SHADER_RESOURCE},
        {D3D12State::ALL_SHADER_RESOURCE, D3D12_RESOURCE_STATE_ALL_SHADER_RESOURCE},
        {D3D12State::COPY_DEST, D3D12_RESOURCE_STATE_COPY_DEST},
        {D3D12State::COPY_SOURCE, D3D12_RESOURCE_STATE_COPY_SOURCE},
        {D3D12State::GENERIC_READ_STATES, D3D12_RESOURCE_STATE_GENERIC_READ},
        {D3D12State::RESOLVE_DEST, D3D12_RESOURCE_STATE_RESOLVE_DEST},
        {D3D12State::RESOLVE_SOURCE, D3D12_RESOURCE_STATE_RESOLVE_SOURCE},
        {D3D12State::RAYTRACING_ACCELERATION_STRUCTURE, D3D12_RESOURCE_STATE_RAYTRACING_ACCELERATION_STRUCTURE},
    };
    for (const auto& [ours, api] : states) {
        EXPECT_EQ(ours, uint32_t(api));
    }
}

TEST(D3D12ApiValues, SamplerAndLayoutNumbersAreTheApis) {
    RenderSamplerDesc linear;
    linear.minFilter = RenderFilter::LINEAR;
    linear.magFilter = RenderFilter::LINEAR;
    linear.mipmapMode = RenderMipmapMode::LINEAR;
    EXPECT_EQ(d3d12SamplerFields(linear).filter, uint32_t(D3D12_FILTER_MIN_MAG_MIP_LINEAR));
    linear.comparisonEnabled = true;
    EXPECT_EQ(d3d12SamplerFields(linear).filter, uint32_t(D3D12_FILTER_COMPARISON_MIN_MAG_MIP_LINEAR));
    linear.anisotropyEnabled = true;
    EXPECT_EQ(d3d12SamplerFields(linear).filter, uint32_t(D3D12_FILTER_COMPARISON_ANISOTROPIC));
    EXPECT_EQ(d3d12ComponentMapping({}), uint32_t(D3D12_DEFAULT_SHADER_4_COMPONENT_MAPPING));
    EXPECT_EQ(uint32_t(D3D12RangeType::SRV), uint32_t(D3D12_DESCRIPTOR_RANGE_TYPE_SRV));
    EXPECT_EQ(uint32_t(D3D12RangeType::UAV), uint32_t(D3D12_DESCRIPTOR_RANGE_TYPE_UAV));
    EXPECT_EQ(uint32_t(D3D12RangeType::CBV), uint32_t(D3D12_DESCRIPTOR_RANGE_TYPE_CBV));
    EXPECT_EQ(uint32_t(D3D12RangeType::SAMPLER), uint32_t(D3D12_DESCRIPTOR_RANGE_TYPE_SAMPLER));
    EXPECT_EQ(kD3D12UnboundedRange, uint32_t(UINT_MAX));
    EXPECT_EQ(d3d12Blend(RenderBlend::INV_SRC1_ALPHA), uint32_t(D3D12_BLEND_INV_SRC1_ALPHA));
    EXPECT_EQ(d3d12Blend(RenderBlend::BLEND_FACTOR), uint32_t(D3D12_BLEND_BLEND_FACTOR));
    EXPECT_EQ(d3d12PrimitiveTopology(RenderPrimitiveTopology::TRIANGLE_STRIP),
              uint32_t(D3D_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP));
    EXPECT_EQ(d3d12PrimitiveTopologyType(RenderPrimitiveTopology::TRIANGLE_FAN),
              uint32_t(D3D12_PRIMITIVE_TOPOLOGY_TYPE_TRIANGLE));
    EXPECT_EQ(d3d12StripCutValue(RenderPrimitiveTopology::LINE_STRIP),
              uint32_t(D3D12_INDEX_BUFFER_STRIP_CUT_VALUE_0xFFFF));
    EXPECT_EQ(d3d12ShaderVisibility(RenderShaderVisibility::PIXEL), uint32_t(D3D12_SHADER_VISIBILITY_PIXEL));
    EXPECT_EQ(d3d12StaticBorderColor(RenderBorderColor::OPAQUE_ONE), uint32_t(D3D12_STATIC_BORDER_COLOR_OPAQUE_WHITE));
}

}  // namespace
