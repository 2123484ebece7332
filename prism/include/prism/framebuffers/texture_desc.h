#pragma once
// The description of a single-sample 2D texture of one mip level and layer.

#include <cstdint>

#include "rhi/render_types.h"

namespace Prism {

inline rhi::RenderTextureDesc textureDesc2D(uint32_t width, uint32_t height, rhi::RenderFormat format,
                                            rhi::RenderTextureFlags flags) {
    rhi::RenderTextureDesc desc;
    desc.dimension = rhi::RenderTextureDimension::TEXTURE_2D;
    desc.width = width;
    desc.height = height;
    desc.depth = 1;
    desc.mipLevels = 1;
    desc.arraySize = 1;
    desc.format = format;
    desc.flags = flags;
    return desc;
}

}  // namespace Prism
