#include "rhi/d3d12/d3d12_mapping.h"

#include <algorithm>

namespace rhi {

namespace d3d12_mapping {

// DXGI_FORMAT values, in the order of RenderFormat.
constexpr uint32_t kDxgiFormats[RenderFormatCount] = {
    0,                       // UNKNOWN
    1,  2,  3,  4,           // R32G32B32A32
    5,  6,  7,  8,           // R32G32B32
    9,  10, 11, 12, 13, 14,  // R16G16B16A16
    15, 16, 17, 18,          // R32G32
    27, 28, 30, 31, 32,      // R8G8B8A8 typeless, unorm, uint, snorm, sint
    87,                      // B8G8R8A8_UNORM
    33, 34, 35, 36, 37, 38,  // R16G16
    39,                      // R32_TYPELESS
    40,                      // D32_FLOAT
    19,                      // D32_FLOAT_S8_UINT: its typeless form; views pick 20 or 21
    41, 42, 43,              // R32 float, uint, sint
    48, 49, 50, 51, 52,      // R8G8
    53, 54,                  // R16 typeless, float
    55,                      // D16_UNORM
    56, 57, 58, 59,          // R16 unorm, uint, snorm, sint
    60, 61, 62, 63, 64,      // R8
    70, 71, 72,              // BC1
    73, 74, 75,              // BC2
    76, 77, 78,              // BC3
    79, 80, 81,              // BC4
    82, 83, 84,              // BC5
    94, 95, 96,              // BC6H
    97, 98, 99,              // BC7
};

constexpr uint32_t kDxgiR32G8X24Typeless = 19;
constexpr uint32_t kDxgiD32FloatS8X24Uint = 20;
constexpr uint32_t kDxgiR32FloatX8X24Typeless = 21;
constexpr uint32_t kDxgiD32Float = 40;
constexpr uint32_t kDxgiR32Float = 41;

constexpr uint32_t kFilterMipLinear = 0x1;
constexpr uint32_t kFilterMagLinear = 0x4;
constexpr uint32_t kFilterMinLinear = 0x10;
constexpr uint32_t kFilterComparison = 0x80;
constexpr uint32_t kFilterAnisotropic = 0x55;
constexpr uint32_t kFilterComparisonAnisotropic = 0xD5;

uint32_t addressMode(RenderTextureAddressMode mode) {
    const uint32_t value = uint32_t(mode);
    return value >= 1 && value <= 5 ? value : 1;
}

uint32_t swizzleSource(RenderSwizzle swizzle, uint32_t component) {
    switch (swizzle) {
        case RenderSwizzle::R:
            return 0;
        case RenderSwizzle::G:
            return 1;
        case RenderSwizzle::B:
            return 2;
        case RenderSwizzle::A:
            return 3;
        case RenderSwizzle::ZERO:
            return 4;
        case RenderSwizzle::ONE:
            return 5;
        default:
            return component;
    }
}

uint32_t oneToEight(uint32_t value) { return value >= 1 && value <= 8 ? value : 1; }

}  // namespace d3d12_mapping

uint32_t d3d12DxgiFormat(RenderFormat format) {
    const uint32_t index = uint32_t(format);
    return index < RenderFormatCount ? d3d12_mapping::kDxgiFormats[index] : 0;
}

uint32_t d3d12DepthViewFormat(uint32_t dxgiFormat) {
    return dxgiFormat == d3d12_mapping::kDxgiR32G8X24Typeless ? d3d12_mapping::kDxgiD32FloatS8X24Uint : dxgiFormat;
}

uint32_t d3d12ShaderViewFormat(uint32_t dxgiFormat) {
    using namespace d3d12_mapping;
    if (dxgiFormat == kDxgiD32Float) {
        return kDxgiR32Float;
    }
    return dxgiFormat == kDxgiR32G8X24Typeless ? kDxgiR32FloatX8X24Typeless : dxgiFormat;
}

D3D12SamplerFields d3d12SamplerFields(const RenderSamplerDesc& desc) {
    using namespace d3d12_mapping;
    D3D12SamplerFields fields;
    if (desc.anisotropyEnabled) {
        fields.filter = desc.comparisonEnabled ? kFilterComparisonAnisotropic : kFilterAnisotropic;
    } else {
        fields.filter = (desc.mipmapMode == RenderMipmapMode::LINEAR ? kFilterMipLinear : 0) |
                        (desc.magFilter == RenderFilter::LINEAR ? kFilterMagLinear : 0) |
                        (desc.minFilter == RenderFilter::LINEAR ? kFilterMinLinear : 0) |
                        (desc.comparisonEnabled ? kFilterComparison : 0);
    }
    fields.addressU = addressMode(desc.addressU);
    fields.addressV = addressMode(desc.addressV);
    fields.addressW = addressMode(desc.addressW);
    fields.mipLODBias = desc.mipLODBias;
    fields.maxAnisotropy = desc.anisotropyEnabled ? desc.maxAnisotropy : 1;
    fields.comparisonFunc = desc.comparisonEnabled ? oneToEight(uint32_t(desc.comparisonFunc)) : 1;
    const float opaque =
        desc.borderColor == RenderBorderColor::OPAQUE_ZERO || desc.borderColor == RenderBorderColor::OPAQUE_ONE ? 1.0f
                                                                                                                : 0.0f;
    const float white = desc.borderColor == RenderBorderColor::OPAQUE_ONE ? 1.0f : 0.0f;
    fields.borderColor[0] = white;
    fields.borderColor[1] = white;
    fields.borderColor[2] = white;
    fields.borderColor[3] = opaque;
    fields.minLOD = desc.minLOD;
    fields.maxLOD = desc.maxLOD;
    return fields;
}

uint32_t d3d12StaticBorderColor(RenderBorderColor color) {
    switch (color) {
        case RenderBorderColor::OPAQUE_ZERO:
            return 1;
        case RenderBorderColor::OPAQUE_ONE:
            return 2;
        default:
            return 0;
    }
}

uint32_t d3d12ShaderVisibility(RenderShaderVisibility visibility) {
    switch (visibility) {
        case RenderShaderVisibility::VERTEX:
            return 1;
        case RenderShaderVisibility::GEOMETRY:
            return 4;
        case RenderShaderVisibility::PIXEL:
            return 5;
        default:
            return 0;
    }
}

uint32_t d3d12ComponentMapping(const RenderComponentMapping& mapping) {
    using d3d12_mapping::swizzleSource;
    return swizzleSource(mapping.r, 0) | swizzleSource(mapping.g, 1) << 3 | swizzleSource(mapping.b, 2) << 6 |
           swizzleSource(mapping.a, 3) << 9 | 1u << 12;
}

D3D12ViewRange d3d12ViewRange(const RenderTextureViewDesc& view, uint32_t textureMipLevels, uint32_t textureArraySize) {
    D3D12ViewRange range;
    range.mipSlice = view.mipSlice;
    range.arrayIndex = view.arrayIndex;
    // A view starting past the texture's end covers nothing rather than wrapping around.
    range.mipLevels = std::min(textureMipLevels - std::min(view.mipSlice, textureMipLevels), view.mipLevels);
    range.arraySize = std::min(textureArraySize - std::min(view.arrayIndex, textureArraySize), view.arraySize);
    return range;
}

uint32_t d3d12Blend(RenderBlend blend) {
    const uint32_t value = uint32_t(blend);
    if (value >= uint32_t(RenderBlend::ZERO) && value <= uint32_t(RenderBlend::SRC_ALPHA_SAT)) {
        return value;
    }
    // D3D12 numbers the blend-factor and dual-source factors after two values of its own.
    if (value >= uint32_t(RenderBlend::BLEND_FACTOR) && value <= uint32_t(RenderBlend::INV_SRC1_ALPHA)) {
        return value + 2;
    }
    return 1;
}

uint32_t d3d12BlendOperation(RenderBlendOperation operation) {
    const uint32_t value = uint32_t(operation);
    return value >= 1 && value <= 5 ? value : 1;
}

uint32_t d3d12ComparisonFunction(RenderComparisonFunction function) {
    return d3d12_mapping::oneToEight(uint32_t(function));
}

uint32_t d3d12StencilOperation(RenderStencilOp operation) { return d3d12_mapping::oneToEight(uint32_t(operation)); }

uint32_t d3d12PrimitiveTopology(RenderPrimitiveTopology topology) {
    const uint32_t value = uint32_t(topology);
    return value >= uint32_t(RenderPrimitiveTopology::POINT_LIST) &&
                   value <= uint32_t(RenderPrimitiveTopology::TRIANGLE_STRIP)
               ? value
               : 0;
}

uint32_t d3d12PrimitiveTopologyType(RenderPrimitiveTopology topology) {
    switch (topology) {
        case RenderPrimitiveTopology::POINT_LIST:
            return 1;
        case RenderPrimitiveTopology::LINE_LIST:
        case RenderPrimitiveTopology::LINE_STRIP:
            return 2;
        case RenderPrimitiveTopology::TRIANGLE_LIST:
        case RenderPrimitiveTopology::TRIANGLE_STRIP:
        case RenderPrimitiveTopology::TRIANGLE_FAN:
            return 3;
        default:
            return 0;
    }
}

uint32_t d3d12StripCutValue(RenderPrimitiveTopology topology) {
    constexpr uint32_t kCutAt0xFFFF = 1;
    return topology == RenderPrimitiveTopology::LINE_STRIP || topology == RenderPrimitiveTopology::TRIANGLE_STRIP
               ? kCutAt0xFFFF
               : 0;
}

uint32_t d3d12CullMode(RenderCullMode mode) {
    const uint32_t value = uint32_t(mode);
    return value >= 1 && value <= 3 ? value : 0;
}

uint64_t d3d12TicksToNanoseconds(uint64_t ticks, uint64_t ticksPerSecond) {
    return uint64_t(double(ticks) / double(ticksPerSecond) * 1000000000.0);
}

}  // namespace rhi
