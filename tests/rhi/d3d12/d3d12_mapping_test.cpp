#include <gtest/gtest.h>

#include <bit>
#include <utility>

#include "rhi/d3d12/d3d12_mapping.h"

namespace {

using namespace rhi;

// DXGI_FORMAT numbers as the API documents them.
TEST(D3D12Mapping, FormatsTakeTheirDxgiNumbers) {
    const std::pair<RenderFormat, uint32_t> formats[] = {
        {RenderFormat::UNKNOWN, 0},
        {RenderFormat::R32G32B32A32_FLOAT, 2},
        {RenderFormat::R16G16B16A16_SINT, 14},
        {RenderFormat::R8G8B8A8_TYPELESS, 27},
        {RenderFormat::R8G8B8A8_UNORM, 28},
        {RenderFormat::R8G8B8A8_UINT, 30},
        {RenderFormat::B8G8R8A8_UNORM, 87},
        {RenderFormat::R16G16_TYPELESS, 33},
        {RenderFormat::D32_FLOAT, 40},
        {RenderFormat::D32_FLOAT_S8_UINT, 19},
        {RenderFormat::R32_FLOAT, 41},
        {RenderFormat::R8G8_UNORM, 49},
        {RenderFormat::D16_UNORM, 55},
        {RenderFormat::R16_SINT, 59},
        {RenderFormat::R8_SINT, 64},
        {RenderFormat::BC1_TYPELESS, 70},
        {RenderFormat::BC4_SNORM, 81},
        {RenderFormat::BC5_SNORM, 84},
        {RenderFormat::BC6H_TYPELESS, 94},
        {RenderFormat::BC7_UNORM_SRGB, 99},
    };
    for (const auto& [format, dxgi] : formats) {
        EXPECT_EQ(d3d12DxgiFormat(format), dxgi) << uint32_t(format);
    }
    EXPECT_EQ(d3d12DxgiFormat(RenderFormat(RenderFormatCount)), 0u);
    EXPECT_EQ(d3d12DepthViewFormat(19), 20u);
    EXPECT_EQ(d3d12DepthViewFormat(40), 40u);
    EXPECT_EQ(d3d12ShaderViewFormat(40), 41u);
    EXPECT_EQ(d3d12ShaderViewFormat(19), 21u);
    EXPECT_EQ(d3d12ShaderViewFormat(28), 28u);
}

TEST(D3D12Mapping, SamplerFiltersAddUpTheirLinearParts) {
    RenderSamplerDesc desc;
    desc.minFilter = RenderFilter::LINEAR;
    desc.magFilter = RenderFilter::LINEAR;
    desc.mipmapMode = RenderMipmapMode::LINEAR;
    EXPECT_EQ(d3d12SamplerFields(desc).filter, 0x15u);
    desc.comparisonEnabled = true;
    EXPECT_EQ(d3d12SamplerFields(desc).filter, 0x95u);
    desc.magFilter = RenderFilter::NEAREST;
    EXPECT_EQ(d3d12SamplerFields(desc).filter, 0x91u);
    desc.anisotropyEnabled = true;
    desc.maxAnisotropy = 16;
    EXPECT_EQ(d3d12SamplerFields(desc).filter, 0xD5u);
    EXPECT_EQ(d3d12SamplerFields(desc).maxAnisotropy, 16u);
    desc.comparisonEnabled = false;
    EXPECT_EQ(d3d12SamplerFields(desc).filter, 0x55u);
}

TEST(D3D12Mapping, SamplerModesAndBorders) {
    RenderSamplerDesc desc;
    desc.addressU = RenderTextureAddressMode::MIRROR_ONCE;
    desc.addressV = RenderTextureAddressMode::CLAMP;
    desc.addressW = RenderTextureAddressMode::UNKNOWN;
    desc.maxAnisotropy = 8;
    desc.comparisonFunc = RenderComparisonFunction::GREATER_EQUAL;
    desc.borderColor = RenderBorderColor::OPAQUE_ZERO;
    desc.mipLODBias = 0.25f;
    desc.minLOD = 1.5f;
    desc.maxLOD = 7.0f;
    D3D12SamplerFields fields = d3d12SamplerFields(desc);
    EXPECT_EQ(fields.addressU, 5u);
    EXPECT_EQ(fields.addressV, 3u);
    EXPECT_EQ(fields.addressW, 1u);
    EXPECT_EQ(fields.maxAnisotropy, 1u);   // anisotropy off
    EXPECT_EQ(fields.comparisonFunc, 1u);  // comparison off: never
    EXPECT_EQ(std::bit_cast<uint32_t>(fields.mipLODBias), std::bit_cast<uint32_t>(0.25f));
    EXPECT_EQ(std::bit_cast<uint32_t>(fields.minLOD), std::bit_cast<uint32_t>(1.5f));
    EXPECT_EQ(std::bit_cast<uint32_t>(fields.maxLOD), std::bit_cast<uint32_t>(7.0f));
    EXPECT_EQ(std::bit_cast<uint32_t>(fields.borderColor[0]), 0u);
    EXPECT_EQ(std::bit_cast<uint32_t>(fields.borderColor[3]), std::bit_cast<uint32_t>(1.0f));
    desc.comparisonEnabled = true;
    desc.borderColor = RenderBorderColor::OPAQUE_ONE;
    fields = d3d12SamplerFields(desc);
    EXPECT_EQ(fields.comparisonFunc, 7u);
    EXPECT_EQ(std::bit_cast<uint32_t>(fields.borderColor[0]), std::bit_cast<uint32_t>(1.0f));
    EXPECT_EQ(d3d12StaticBorderColor(RenderBorderColor::TRANSPARENT_ZERO), 0u);
    EXPECT_EQ(d3d12StaticBorderColor(RenderBorderColor::OPAQUE_ZERO), 1u);
    EXPECT_EQ(d3d12StaticBorderColor(RenderBorderColor::OPAQUE_ONE), 2u);
    EXPECT_EQ(d3d12ShaderVisibility(RenderShaderVisibility::PIXEL), 5u);
    EXPECT_EQ(d3d12ShaderVisibility(RenderShaderVisibility::GEOMETRY), 4u);
    EXPECT_EQ(d3d12ShaderVisibility(RenderShaderVisibility::UNKNOWN), 0u);
}

TEST(D3D12Mapping, ComponentMappingsEncodeThreeBitsEach) {
    EXPECT_EQ(d3d12ComponentMapping({}), 0x1688u);
    using S = RenderSwizzle;
    EXPECT_EQ(d3d12ComponentMapping({S::R, S::R, S::R, S::ONE}), 0x1A00u);
    EXPECT_EQ(d3d12ComponentMapping({S::A, S::ZERO, S::G, S::B}), 0x1000u | 3 | 4 << 3 | 1 << 6 | 2 << 9);
}

TEST(D3D12Mapping, ViewRangesStayInsideTheTexture) {
    RenderTextureViewDesc view;
    view.mipSlice = 2;
    view.mipLevels = 19;
    view.arrayIndex = 1;
    view.arraySize = 2;
    D3D12ViewRange range = d3d12ViewRange(view, 5, 6);
    EXPECT_EQ(range.mipSlice, 2u);
    EXPECT_EQ(range.mipLevels, 3u);
    EXPECT_EQ(range.arrayIndex, 1u);
    EXPECT_EQ(range.arraySize, 2u);
    view.arrayIndex = 4;
    view.arraySize = 0xFFFFFFFF;
    EXPECT_EQ(d3d12ViewRange(view, 5, 6).arraySize, 2u);
    // Starting past the end covers nothing instead of wrapping to a huge count.
    view.mipSlice = 7;
    EXPECT_EQ(d3d12ViewRange(view, 5, 6).mipLevels, 0u);
}

TEST(D3D12Mapping, PipelineValues) {
    EXPECT_EQ(d3d12Blend(RenderBlend::INV_SRC1_ALPHA), 19u);
    EXPECT_EQ(d3d12Blend(RenderBlend::BLEND_FACTOR), 14u);
    EXPECT_EQ(d3d12Blend(RenderBlend::SRC_ALPHA_SAT), 11u);
    EXPECT_EQ(d3d12Blend(RenderBlend::UNKNOWN), 1u);
    EXPECT_EQ(d3d12BlendOperation(RenderBlendOperation::MAX), 5u);
    EXPECT_EQ(d3d12BlendOperation(RenderBlendOperation::UNKNOWN), 1u);
    EXPECT_EQ(d3d12ComparisonFunction(RenderComparisonFunction::ALWAYS), 8u);
    EXPECT_EQ(d3d12StencilOperation(RenderStencilOp::DECREMENT_AND_WRAP), 8u);
    EXPECT_EQ(d3d12StencilOperation(RenderStencilOp::UNKNOWN), 1u);
    using P = RenderPrimitiveTopology;
    EXPECT_EQ(d3d12PrimitiveTopology(P::TRIANGLE_STRIP), 5u);
    // D3D12_INDEX_BUFFER_STRIP_CUT_VALUE numbers its cut values: disabled 0, 0xFFFF 1, 0xFFFFFFFF 2.
    EXPECT_EQ(d3d12StripCutValue(P::TRIANGLE_STRIP), 1u);
    EXPECT_EQ(d3d12StripCutValue(P::LINE_STRIP), 1u);
    EXPECT_EQ(d3d12StripCutValue(P::TRIANGLE_LIST), 0u);
    EXPECT_EQ(d3d12PrimitiveTopology(P::TRIANGLE_FAN), 0u);
    EXPECT_EQ(d3d12PrimitiveTopologyType(P::TRIANGLE_FAN), 3u);
    EXPECT_EQ(d3d12PrimitiveTopologyType(P::LINE_STRIP), 2u);
    EXPECT_EQ(d3d12PrimitiveTopologyType(P::POINT_LIST), 1u);
    EXPECT_EQ(d3d12PrimitiveTopologyType(P::UNKNOWN), 0u);
    EXPECT_EQ(d3d12CullMode(RenderCullMode::BACK), 3u);
    EXPECT_EQ(d3d12CullMode(RenderCullMode::UNKNOWN), 0u);
}

TEST(D3D12Mapping, TimestampsBecomeNanoseconds) {
    EXPECT_EQ(d3d12TicksToNanoseconds(12345, 10000000), 1234500u);
    EXPECT_EQ(d3d12TicksToNanoseconds(3, 1000000000), 3u);
}

}  // namespace
