// Translations of render-interface values into Vulkan's constants.
#pragma once

#include <volk.h>

#include "rhi/render_types.h"

namespace rhi {

VkFormat toVk(RenderFormat format);
VkImageLayout toVk(RenderTextureLayout layout);
VkDescriptorType toVk(RenderDescriptorRangeType type);
VkShaderStageFlags toVkShaderStages(RenderShaderStageFlags stages);
VkCompareOp toVk(RenderComparisonFunction function);
VkStencilOp toVk(RenderStencilOp op);
VkBlendFactor toVk(RenderBlend blend);
VkBlendOp toVk(RenderBlendOperation op);
VkLogicOp toVk(RenderLogicOperation op);
VkPrimitiveTopology toVk(RenderPrimitiveTopology topology);
VkCullModeFlags toVk(RenderCullMode mode);
VkFilter toVk(RenderFilter filter);
VkSamplerMipmapMode toVk(RenderMipmapMode mode);
VkSamplerAddressMode toVk(RenderTextureAddressMode mode);
VkBorderColor toVk(RenderBorderColor color);
VkComponentSwizzle toVk(RenderSwizzle swizzle);
VkBufferUsageFlags toVkBufferUsage(RenderBufferFlags flags, bool bufferDeviceAddress);

// Barriers and copies of depth textures name every aspect the format has, stencil included.
VkImageAspectFlags aspectOf(RenderFormat format, RenderTextureFlags flags);
// Views of depth textures see the depth aspect only, so that they can be sampled.
VkImageAspectFlags viewAspectOf(RenderFormat format, RenderTextureFlags flags);

}  // namespace rhi
