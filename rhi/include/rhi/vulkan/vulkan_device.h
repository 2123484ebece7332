// One Vulkan GPU: its logical device, queues, memory allocator, pipeline cache and the
// description and capability records the renderer reads to choose its paths.
#pragma once

#include <volk.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "gpu_memory/allocator.h"
#include "rhi/render_interface.h"
#include "rhi/vulkan/vulkan_interface.h"

namespace rhi {

class VulkanBuffer;
class VulkanCommandQueue;

// One real VkQueue, shared by the virtual command queues attached to it.
struct VulkanQueueRecord {
    VkQueue queue = VK_NULL_HANDLE;
    std::unique_ptr<std::mutex> mutex;
    std::set<VulkanCommandQueue*> virtualQueues;
};

class VulkanDevice : public RenderDevice {
public:
    VulkanDevice(VulkanInterface* renderInterface, const std::string& preferredDeviceName,
                 const VulkanDeviceOptions& options);
    ~VulkanDevice() override;

    std::unique_ptr<RenderDescriptorSet> createDescriptorSet(const RenderDescriptorSetDesc& desc) override;
    std::unique_ptr<RenderShader> createShader(const void* data, uint64_t size, const char* entryPointName,
                                               RenderShaderFormat format) override;
    std::unique_ptr<RenderSampler> createSampler(const RenderSamplerDesc& desc) override;
    std::unique_ptr<RenderPipeline> createComputePipeline(const RenderComputePipelineDesc& desc) override;
    std::unique_ptr<RenderPipeline> createGraphicsPipeline(const RenderGraphicsPipelineDesc& desc) override;
    std::unique_ptr<RenderPipeline> createRaytracingPipeline(const RenderRaytracingPipelineDesc& desc,
                                                             const RenderPipeline* previousPipeline) override;
    std::unique_ptr<RenderCommandQueue> createCommandQueue(RenderCommandListType type) override;
    std::unique_ptr<RenderBuffer> createBuffer(const RenderBufferDesc& desc) override;
    std::unique_ptr<RenderTexture> createTexture(const RenderTextureDesc& desc) override;
    std::unique_ptr<RenderAccelerationStructure> createAccelerationStructure(
        const RenderAccelerationStructureDesc& desc) override;
    std::unique_ptr<RenderPool> createPool(const RenderPoolDesc& desc) override;
    std::unique_ptr<RenderPipelineLayout> createPipelineLayout(const RenderPipelineLayoutDesc& desc) override;
    std::unique_ptr<RenderCommandFence> createCommandFence() override;
    std::unique_ptr<RenderCommandSemaphore> createCommandSemaphore() override;
    std::unique_ptr<RenderFramebuffer> createFramebuffer(const RenderFramebufferDesc& desc) override;
    std::unique_ptr<RenderQueryPool> createQueryPool(uint32_t queryCount) override;
    void setBottomLevelASBuildInfo(RenderBottomLevelASBuildInfo& info, const RenderBottomLevelASMesh* meshes,
                                   uint32_t meshCount, bool preferFastBuild, bool preferFastTrace) override;
    void setTopLevelASBuildInfo(RenderTopLevelASBuildInfo& info, const RenderTopLevelASInstance* instances,
                                uint32_t instanceCount, bool preferFastBuild, bool preferFastTrace) override;
    void setShaderBindingTableInfo(RenderShaderBindingTableInfo& info, const RenderShaderBindingGroups& groups,
                                   const RenderPipeline* pipeline, RenderDescriptorSet** descriptorSets) override;
    const RenderDeviceCapabilities& getCapabilities() const override { return capabilities; }
    const RenderDeviceDescription& getDescription() const override { return description; }
    RenderSampleCounts getSampleCountsSupported(RenderFormat format) const override;
    void savePipelineCache() override { requestPipelineCacheSave(true); }

    bool isValid() const { return vk != VK_NULL_HANDLE; }

    // A descriptor pool for one set, for tools that manage their own descriptors.
    VkDescriptorPool createDescriptorPool(const std::map<VkDescriptorType, uint32_t>& poolSizes, bool updateAfterBind);

    // Writes the pipeline cache file when it changed; unforced requests wait 30 s between saves
    // and never block.
    void requestPipelineCacheSave(bool force);
    void markPipelineCacheDirty() { pipelineCacheDirty = true; }

    VulkanInterface* renderInterface;
    VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
    VkDevice vk = VK_NULL_HANDLE;
    VkPhysicalDeviceProperties physicalDeviceProperties{};
    std::unique_ptr<gpu_memory::Allocator> allocator;
    uint32_t queueFamilyIndices[3] = {};                        // DIRECT, COMPUTE, COPY
    std::map<uint32_t, std::vector<VulkanQueueRecord>> queues;  // by family
    RenderDeviceCapabilities capabilities;
    RenderDeviceDescription description;
    VkPhysicalDeviceSampleLocationsPropertiesEXT sampleLocationProperties{};
    // Shader-group handle size and alignments; read only where ray tracing is supported.
    VkPhysicalDeviceRayTracingPipelinePropertiesKHR rayTracingProperties{};
    std::unique_ptr<VulkanBuffer> nullBuffer;
    bool loadStoreOpNoneSupported = false;
    bool nullDescriptorSupported = false;

    VkPipelineCache pipelineCache = VK_NULL_HANDLE;
    std::string pipelineCachePath;
    std::mutex pipelineCacheMutex;
    uint64_t pipelineCacheLastSave = 0;
    std::atomic<bool> pipelineCacheDirty{false};

private:
    bool choosePhysicalDevice(const std::string& preferredDeviceName);
    bool createLogicalDevice();
    void fillCapabilities();
    void createPipelineCache();
};

}  // namespace rhi
