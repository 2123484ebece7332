// Buffers, textures, their views, memory pools, samplers and timestamp query pools.
#pragma once

#include <volk.h>

#include <vector>

#include "gpu_memory/allocator.h"
#include "rhi/render_interface.h"

namespace rhi {

class VulkanDevice;
class VulkanPool;

class VulkanBuffer : public RenderBuffer {
public:
    VulkanBuffer(VulkanDevice* device, VulkanPool* pool, const RenderBufferDesc& desc);
    ~VulkanBuffer() override;

    void* map(uint32_t subresource, const RenderRange* readRange) override;
    void unmap(uint32_t subresource, const RenderRange* writtenRange) override;
    std::unique_ptr<RenderBufferFormattedView> createBufferFormattedView(RenderFormat format) override;
    void setName(const std::string&) override {}
    uint64_t getDeviceAddress() const override;
    bool isValid() const override { return vk != VK_NULL_HANDLE; }

    VkBuffer vk = VK_NULL_HANDLE;
    gpu_memory::Allocation* allocation = nullptr;
    VulkanDevice* device;
    RenderBufferDesc desc;
    VkBufferUsageFlags usage = 0;
    RenderBarrierStages barrierStages = RenderBarrierStage::NONE;
};

class VulkanBufferFormattedView : public RenderBufferFormattedView {
public:
    VulkanBufferFormattedView(VulkanBuffer* buffer, RenderFormat format);
    ~VulkanBufferFormattedView() override;
    bool isValid() const override { return vk != VK_NULL_HANDLE; }

    VkBufferView vk = VK_NULL_HANDLE;
    VulkanBuffer* buffer;
};

class VulkanTexture : public RenderTexture {
public:
    VulkanTexture() = default;
    VulkanTexture(VulkanDevice* device, VulkanPool* pool, const RenderTextureDesc& desc);
    ~VulkanTexture() override;
    VulkanTexture(VulkanTexture&& other) noexcept;
    VulkanTexture& operator=(VulkanTexture&& other) noexcept;

    std::unique_ptr<RenderTextureView> createTextureView(const RenderTextureViewDesc& desc) override;
    void setName(const std::string&) override {}
    bool isValid() const override { return vk != VK_NULL_HANDLE && imageView != VK_NULL_HANDLE; }

    // Wraps an image that something else owns (a swap chain's), with a default view of it.
    void wrapImage(VulkanDevice* owner, VkImage image, VkFormat viewFormat, const RenderTextureDesc& desc);
    VkResult createDefaultView(VkFormat viewFormat);
    void releaseDefaultView();

    VkImage vk = VK_NULL_HANDLE;
    VkImageView imageView = VK_NULL_HANDLE;
    VulkanDevice* device = nullptr;
    gpu_memory::Allocation* allocation = nullptr;
    VkFormat format = VK_FORMAT_UNDEFINED;
    VkImageSubresourceRange subresourceRange{};
    RenderTextureLayout textureLayout = RenderTextureLayout::UNKNOWN;
    RenderBarrierStages barrierStages = RenderBarrierStage::NONE;
    RenderTextureDesc desc;
    bool ownsImage = true;

private:
    void destroy();
};

class VulkanTextureView : public RenderTextureView {
public:
    // aspectOverride replaces the texture's view aspect (0 keeps it).
    VulkanTextureView(VulkanTexture* texture, const RenderTextureViewDesc& desc, VkImageAspectFlags aspectOverride = 0);
    ~VulkanTextureView() override;
    bool isValid() const override { return vk != VK_NULL_HANDLE; }

    VkImageView vk = VK_NULL_HANDLE;
    VulkanTexture* texture;
    RenderTextureViewDesc desc;
};

class VulkanPool : public RenderPool {
public:
    VulkanPool(VulkanDevice* device, const RenderPoolDesc& desc);
    ~VulkanPool() override;
    std::unique_ptr<RenderBuffer> createBuffer(const RenderBufferDesc& desc) override;
    std::unique_ptr<RenderTexture> createTexture(const RenderTextureDesc& desc) override;
    bool isValid() const override { return pool != nullptr; }

    gpu_memory::Pool* pool = nullptr;
    VulkanDevice* device;
};

class VulkanSampler : public RenderSampler {
public:
    VulkanSampler(VulkanDevice* device, const RenderSamplerDesc& desc);
    ~VulkanSampler() override;
    bool isValid() const override { return vk != VK_NULL_HANDLE; }

    VkSampler vk = VK_NULL_HANDLE;
    VulkanDevice* device;
};

class VulkanQueryPool : public RenderQueryPool {
public:
    VulkanQueryPool(VulkanDevice* device, uint32_t queryCount);
    ~VulkanQueryPool() override;
    void queryResults() override;
    const uint64_t* getResults() const override { return results.data(); }
    uint64_t getCount() const override { return results.size(); }
    bool isValid() const override { return vk != VK_NULL_HANDLE; }

    VkQueryPool vk = VK_NULL_HANDLE;
    VulkanDevice* device;
    std::vector<uint64_t> results;
};

// Ticks of a timestamp counter with the given period, in nanoseconds, without overflow.
uint64_t timestampTicksToNanoseconds(uint64_t ticks, float timestampPeriod);

}  // namespace rhi
