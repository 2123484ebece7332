#include "rhi/render_types.h"

namespace rhi {

namespace {
bool inRange(RenderFormat format, RenderFormat first, RenderFormat last) { return format >= first && format <= last; }
}  // namespace

uint32_t formatBytesPerBlock(RenderFormat format) {
    using F = RenderFormat;
    if (inRange(format, F::R32G32B32A32_TYPELESS, F::R32G32B32A32_SINT) ||
        inRange(format, F::BC2_TYPELESS, F::BC3_UNORM_SRGB) || inRange(format, F::BC5_TYPELESS, F::BC7_UNORM_SRGB)) {
        return 16;
    }
    if (inRange(format, F::R32G32B32_TYPELESS, F::R32G32B32_SINT)) {
        return 12;
    }
    if (inRange(format, F::R16G16B16A16_TYPELESS, F::R32G32_SINT) || format == F::D32_FLOAT_S8_UINT ||
        inRange(format, F::BC1_TYPELESS, F::BC1_UNORM_SRGB) || inRange(format, F::BC4_TYPELESS, F::BC4_SNORM)) {
        return 8;
    }
    if (inRange(format, F::R8G8B8A8_TYPELESS, F::D32_FLOAT) || inRange(format, F::R32_FLOAT, F::R32_SINT)) {
        return 4;
    }
    if (inRange(format, F::R8G8_TYPELESS, F::R16_SINT)) {
        return 2;
    }
    return 1;
}

bool formatIsBlockCompressed(RenderFormat format) {
    return inRange(format, RenderFormat::BC1_TYPELESS, RenderFormat::BC7_UNORM_SRGB);
}

bool formatIsDepth(RenderFormat format) {
    return format == RenderFormat::D32_FLOAT || format == RenderFormat::D32_FLOAT_S8_UINT ||
           format == RenderFormat::D16_UNORM;
}

RenderTextureCopyLocation RenderTextureCopyLocation::Subresource(const RenderTexture* texture, uint32_t mipLevel,
                                                                 uint32_t arrayIndex) {
    RenderTextureCopyLocation location;
    location.texture = texture;
    location.type = RenderTextureCopyType::SUBRESOURCE;
    location.subresource.mipLevel = mipLevel;
    location.subresource.arrayIndex = arrayIndex;
    return location;
}

RenderTextureCopyLocation RenderTextureCopyLocation::PlacedFootprint(const RenderBuffer* buffer, RenderFormat format,
                                                                     uint32_t width, uint32_t height, uint32_t depth,
                                                                     uint32_t rowWidth, uint64_t offset) {
    RenderTextureCopyLocation location;
    location.buffer = buffer;
    location.type = RenderTextureCopyType::PLACED_FOOTPRINT;
    location.placedFootprint = {format, width, height, depth, rowWidth, offset};
    return location;
}

}  // namespace rhi
