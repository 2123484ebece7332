#include <algorithm>
#include <cstdio>
#include <utility>

#include "rhi/vulkan/vulkan_device.h"
#include "rhi/vulkan/vulkan_mapping.h"
#include "rhi/vulkan/vulkan_resources.h"
#include "vulkan_report.h"

namespace rhi {

namespace {

VkImageType imageTypeOf(RenderTextureDimension dimension) {
    switch (dimension) {
        case RenderTextureDimension::TEXTURE_1D:
            return VK_IMAGE_TYPE_1D;
        case RenderTextureDimension::TEXTURE_3D:
            return VK_IMAGE_TYPE_3D;
        default:
            return VK_IMAGE_TYPE_2D;
    }
}

VkImageViewType defaultViewTypeOf(RenderTextureDimension dimension, uint32_t layers) {
    switch (dimension) {
        case RenderTextureDimension::TEXTURE_1D:
            return layers > 1 ? VK_IMAGE_VIEW_TYPE_1D_ARRAY : VK_IMAGE_VIEW_TYPE_1D;
        case RenderTextureDimension::TEXTURE_3D:
            return VK_IMAGE_VIEW_TYPE_3D;
        default:
            return layers > 1 ? VK_IMAGE_VIEW_TYPE_2D_ARRAY : VK_IMAGE_VIEW_TYPE_2D;
    }
}

VkImageViewType viewTypeOf(RenderTextureViewDimension dimension, uint32_t layers) {
    switch (dimension) {
        case RenderTextureViewDimension::TEXTURE_1D:
            return layers >= 2 ? VK_IMAGE_VIEW_TYPE_1D_ARRAY : VK_IMAGE_VIEW_TYPE_1D;
        case RenderTextureViewDimension::TEXTURE_3D:
            return VK_IMAGE_VIEW_TYPE_3D;
        case RenderTextureViewDimension::TEXTURE_CUBE:
            return layers > 6 ? VK_IMAGE_VIEW_TYPE_CUBE_ARRAY : VK_IMAGE_VIEW_TYPE_CUBE;
        default:
            return layers >= 2 ? VK_IMAGE_VIEW_TYPE_2D_ARRAY : VK_IMAGE_VIEW_TYPE_2D;
    }
}

VkImageCreateInfo imageInfoOf(const RenderTextureDesc& desc, const RenderDeviceCapabilities& capabilities) {
    const bool is3D = desc.dimension == RenderTextureDimension::TEXTURE_3D;
    VkImageCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
    info.imageType = imageTypeOf(desc.dimension);
    info.format = toVk(desc.format);
    info.extent = {desc.width, desc.dimension == RenderTextureDimension::TEXTURE_1D ? 1u : desc.height,
                   is3D ? desc.depth : 1u};
    info.mipLevels = std::max(desc.mipLevels, 1u);
    info.arrayLayers = is3D ? 1u : std::max(desc.arraySize, 1u);
    info.samples = static_cast<VkSampleCountFlagBits>(std::max(desc.multisampling.sampleCount, 1u));
    info.tiling = desc.textureArrangement == RenderTextureArrangement::ROW_MAJOR ? VK_IMAGE_TILING_LINEAR
                                                                                 : VK_IMAGE_TILING_OPTIMAL;
    info.usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
    if (desc.flags & RenderTextureFlag::RENDER_TARGET)
        info.usage |= VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    if (desc.flags & RenderTextureFlag::DEPTH_TARGET)
        info.usage |= VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT;
    if (desc.flags & RenderTextureFlag::STORAGE)
        info.usage |= VK_IMAGE_USAGE_STORAGE_BIT;
    if (desc.flags & RenderTextureFlag::CUBE)
        info.flags |= VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT;
    if ((desc.flags & RenderTextureFlag::DEPTH_TARGET) && desc.multisampling.sampleLocationsEnabled &&
        capabilities.sampleLocations) {
        info.flags |= VK_IMAGE_CREATE_SAMPLE_LOCATIONS_COMPATIBLE_DEPTH_BIT_EXT;
    }
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    return info;
}

// Whether the driver can make this image at all. Asking first turns an unsupported format or an
// impossible size into an ordinary failure instead of invalid API usage.
VkResult checkImageSupport(VkPhysicalDevice physicalDevice, const VkImageCreateInfo& info) {
    if (info.format == VK_FORMAT_UNDEFINED || info.extent.width == 0 || info.extent.height == 0 ||
        info.extent.depth == 0) {
        return VK_ERROR_FORMAT_NOT_SUPPORTED;
    }
    VkImageFormatProperties properties{};
    const VkResult result = vkGetPhysicalDeviceImageFormatProperties(physicalDevice, info.format, info.imageType,
                                                                     info.tiling, info.usage, info.flags, &properties);
    if (result != VK_SUCCESS) {
        return result;
    }
    const bool fits = info.extent.width <= properties.maxExtent.width &&
                      info.extent.height <= properties.maxExtent.height &&
                      info.extent.depth <= properties.maxExtent.depth && info.mipLevels <= properties.maxMipLevels &&
                      info.arrayLayers <= properties.maxArrayLayers && (properties.sampleCounts & info.samples) != 0;
    return fits ? VK_SUCCESS : VK_ERROR_FORMAT_NOT_SUPPORTED;
}

}  // namespace

VulkanTexture::VulkanTexture(VulkanDevice* device, VulkanPool* pool, const RenderTextureDesc& desc)
    : device(device), desc(desc) {
    const VkImageCreateInfo imageInfo = imageInfoOf(desc, device->capabilities);
    format = imageInfo.format;
    subresourceRange = {viewAspectOf(desc.format, desc.flags), 0, imageInfo.mipLevels, 0, imageInfo.arrayLayers};

    gpu_memory::AllocationCreateInfo allocationInfo;
    allocationInfo.pool = pool != nullptr ? pool->pool : nullptr;
    if (desc.committed) {
        allocationInfo.flags |= gpu_memory::AllocationFlag::DEDICATED_MEMORY;
    }
    VkResult result = checkImageSupport(device->physicalDevice, imageInfo);
    if (result == VK_SUCCESS && pool != nullptr && !pool->isValid()) {
        result = VK_ERROR_INITIALIZATION_FAILED;
    }
    if (result == VK_SUCCESS) {
        result = device->allocator->createImage(imageInfo, allocationInfo, &vk, &allocation);
    }
    if (result != VK_SUCCESS) {
        vk = VK_NULL_HANDLE;
        reportFailure("vmaCreateImage", result);
        return;
    }
    result = createDefaultView(format);
    if (result != VK_SUCCESS) {
        reportFailure("vkCreateImageView", result);
    }
}

VulkanTexture::~VulkanTexture() { destroy(); }

VulkanTexture::VulkanTexture(VulkanTexture&& other) noexcept { *this = std::move(other); }

VulkanTexture& VulkanTexture::operator=(VulkanTexture&& other) noexcept {
    if (this != &other) {
        destroy();
        vk = std::exchange(other.vk, VK_NULL_HANDLE);
        imageView = std::exchange(other.imageView, VK_NULL_HANDLE);
        device = other.device;
        allocation = std::exchange(other.allocation, nullptr);
        format = other.format;
        subresourceRange = other.subresourceRange;
        textureLayout = other.textureLayout;
        barrierStages = other.barrierStages;
        desc = other.desc;
        ownsImage = other.ownsImage;
    }
    return *this;
}

void VulkanTexture::destroy() {
    releaseDefaultView();
    if (ownsImage && vk != VK_NULL_HANDLE) {
        device->allocator->destroyImage(vk, allocation);
    }
    vk = VK_NULL_HANDLE;
    allocation = nullptr;
}

void VulkanTexture::releaseDefaultView() {
    if (imageView != VK_NULL_HANDLE) {
        vkDestroyImageView(device->vk, imageView, nullptr);
        imageView = VK_NULL_HANDLE;
    }
}

void VulkanTexture::wrapImage(VulkanDevice* owner, VkImage image, VkFormat viewFormat,
                              const RenderTextureDesc& wrapped) {
    destroy();
    device = owner;
    vk = image;
    ownsImage = false;
    desc = wrapped;
    format = viewFormat;
    textureLayout = RenderTextureLayout::UNKNOWN;
    barrierStages = RenderBarrierStage::NONE;
    subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    const VkResult result = createDefaultView(viewFormat);
    if (result != VK_SUCCESS) {
        reportFailure("vkCreateImageView", result);
    }
}

VkResult VulkanTexture::createDefaultView(VkFormat viewFormat) {
    VkImageViewCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
    info.image = vk;
    info.viewType = defaultViewTypeOf(desc.dimension, subresourceRange.layerCount);
    info.format = viewFormat;
    info.subresourceRange = subresourceRange;
    const VkResult result = vkCreateImageView(device->vk, &info, nullptr, &imageView);
    if (result != VK_SUCCESS) {
        imageView = VK_NULL_HANDLE;
    }
    return result;
}

std::unique_ptr<RenderTextureView> VulkanTexture::createTextureView(const RenderTextureViewDesc& viewDesc) {
    return std::make_unique<VulkanTextureView>(this, viewDesc);
}

VulkanTextureView::VulkanTextureView(VulkanTexture* texture, const RenderTextureViewDesc& desc,
                                     VkImageAspectFlags aspectOverride)
    : texture(texture), desc(desc) {
    const VkImageSubresourceRange& full = texture->subresourceRange;
    if (texture->vk == VK_NULL_HANDLE || desc.mipSlice >= full.levelCount || desc.arrayIndex >= full.layerCount) {
        reportFailure("vkCreateImageView", VK_ERROR_INITIALIZATION_FAILED);
        return;
    }
    VkImageViewCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
    info.image = texture->vk;
    info.format = toVk(desc.format);
    info.components = {toVk(desc.componentMapping.r), toVk(desc.componentMapping.g), toVk(desc.componentMapping.b),
                       toVk(desc.componentMapping.a)};
    info.subresourceRange.aspectMask = aspectOverride != 0 ? aspectOverride : full.aspectMask;
    info.subresourceRange.baseMipLevel = desc.mipSlice;
    // A count of 0 can never be valid, so it stands for "the rest of the texture".
    const uint32_t mipsLeft = full.levelCount - desc.mipSlice;
    const uint32_t layersLeft = full.layerCount - desc.arrayIndex;
    info.subresourceRange.levelCount = desc.mipLevels == 0 ? mipsLeft : std::min(mipsLeft, desc.mipLevels);
    info.subresourceRange.baseArrayLayer = desc.arrayIndex;
    info.subresourceRange.layerCount = desc.arraySize == 0 ? layersLeft : std::min(layersLeft, desc.arraySize);
    info.viewType = viewTypeOf(desc.dimension, info.subresourceRange.layerCount);
    const VkResult result = vkCreateImageView(texture->device->vk, &info, nullptr, &vk);
    if (result != VK_SUCCESS) {
        vk = VK_NULL_HANDLE;
        reportFailure("vkCreateImageView", result);
    }
}

VulkanTextureView::~VulkanTextureView() {
    if (vk != VK_NULL_HANDLE) {
        vkDestroyImageView(texture->device->vk, vk, nullptr);
    }
}

}  // namespace rhi
