// Descriptor sets (each with a pool sized exactly for it), their layouts and pipeline layouts.
#pragma once

#include <volk.h>

#include <memory>
#include <vector>

#include "rhi/render_interface.h"

namespace rhi {

class VulkanDevice;

class VulkanDescriptorSetLayout {
public:
    VulkanDescriptorSetLayout(VulkanDevice* device, const RenderDescriptorSetDesc& desc);
    ~VulkanDescriptorSetLayout();
    VulkanDescriptorSetLayout(const VulkanDescriptorSetLayout&) = delete;
    VulkanDescriptorSetLayout& operator=(const VulkanDescriptorSetLayout&) = delete;

    bool isValid() const { return vk != VK_NULL_HANDLE; }
    // Number of descriptors the set addresses, the boundless last range counted with its declared count.
    uint32_t descriptorCount() const { return static_cast<uint32_t>(descriptorBindingIndices.size()); }

    VkDescriptorSetLayout vk = VK_NULL_HANDLE;
    std::vector<VkDescriptorSetLayoutBinding> setBindings;
    std::vector<uint32_t> descriptorIndexBases;      // per flat descriptor: first flat index of its range
    std::vector<uint32_t> descriptorBindingIndices;  // per flat descriptor: index of its range's binding
    VulkanDevice* device;
};

class VulkanDescriptorSet : public RenderDescriptorSet {
public:
    VulkanDescriptorSet(VulkanDevice* device, const RenderDescriptorSetDesc& desc);
    ~VulkanDescriptorSet() override;

    void setBuffer(uint32_t descriptorIndex, const RenderBuffer* buffer, uint64_t bufferSize,
                   const RenderBufferStructuredView* bufferStructuredView,
                   const RenderBufferFormattedView* bufferFormattedView) override;
    void setTexture(uint32_t descriptorIndex, const RenderTexture* texture, RenderTextureLayout textureLayout,
                    const RenderTextureView* textureView) override;
    void setSampler(uint32_t descriptorIndex, const RenderSampler* sampler) override;
    void setAccelerationStructure(uint32_t descriptorIndex, const RenderAccelerationStructure*) override;
    bool isValid() const override { return vk != VK_NULL_HANDLE; }

    VkDescriptorSet vk = VK_NULL_HANDLE;
    std::unique_ptr<VulkanDescriptorSetLayout> setLayout;
    VkDescriptorPool descriptorPool = VK_NULL_HANDLE;
    VulkanDevice* device;

private:
    // Fills binding, array element and type; false for an index outside the set.
    bool prepareWrite(uint32_t descriptorIndex, VkWriteDescriptorSet& write) const;
};

class VulkanPipelineLayout : public RenderPipelineLayout {
public:
    VulkanPipelineLayout(VulkanDevice* device, const RenderPipelineLayoutDesc& desc);
    ~VulkanPipelineLayout() override;
    bool isValid() const override { return vk != VK_NULL_HANDLE; }

    VkPipelineLayout vk = VK_NULL_HANDLE;
    std::vector<VkPushConstantRange> pushConstantRanges;
    std::vector<std::unique_ptr<VulkanDescriptorSetLayout>> descriptorSetLayouts;
    VulkanDevice* device;
};

}  // namespace rhi
