#pragma once
// The description of a single-sample 2D texture of one mip level and layer, a 2D view of such a
// texture, and the 32-texel rounding of the sizes the renderer allocates them at.

#include <cstdint>
#include <memory>

#include "rhi/render_interface.h"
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

// A 2D view of the texture's only mip level and layer, in the given format.
inline std::unique_ptr<rhi::RenderTextureView> viewOf(rhi::RenderTexture* texture, rhi::RenderFormat format) {
    rhi::RenderTextureViewDesc desc;
    desc.format = format;
    desc.dimension = rhi::RenderTextureViewDimension::TEXTURE_2D;
    desc.mipLevels = 1;
    desc.arraySize = 1;
    return texture->createTextureView(desc);
}

// A size rounded up to whole 32-texel steps, so that sizes changing by a few texels reuse a texture.
inline uint32_t roundUp32(uint32_t v) { return (v + 31) / 32 * 32; }

}  // namespace Prism
