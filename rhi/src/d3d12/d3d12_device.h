// The Direct3D 12 render interface (DXGI factory, adapter names, tearing) and device (the chosen
// adapter, its capabilities, the four descriptor heaps and the device-wide objects).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "d3d12_api.h"
#include "d3d12_memory.h"
#include "rhi/d3d12/d3d12_free_blocks.h"
#include "rhi/render_interface.h"

namespace rhi {

class D3D12Device;
class D3D12PipelineLayout;
class D3D12Pool;

class D3D12Interface : public RenderInterface {
public:
    D3D12Interface();
    ~D3D12Interface() override;
    std::unique_ptr<RenderDevice> createDevice(const std::string& preferredDeviceName) override;
    const std::vector<std::string>& getDeviceNames() const override { return deviceNames; }
    const RenderInterfaceCapabilities& getCapabilities() const override { return capabilities; }

    IDXGIFactory4* dxgiFactory = nullptr;
    RenderInterfaceCapabilities capabilities;
    std::vector<std::string> deviceNames;
    bool tearingSupported = false;
};

// One descriptor heap and the best-fit ranges of its slots.
class D3D12DescriptorHeapAllocator {
public:
    D3D12DescriptorHeapAllocator(D3D12Device* device, uint32_t heapSize, D3D12_DESCRIPTOR_HEAP_TYPE heapType);
    ~D3D12DescriptorHeapAllocator();
    D3D12DescriptorHeapAllocator(const D3D12DescriptorHeapAllocator&) = delete;
    D3D12DescriptorHeapAllocator& operator=(const D3D12DescriptorHeapAllocator&) = delete;

    uint32_t allocate(uint32_t count) { return blocks->allocate(count); }
    void free(uint32_t offset, uint32_t count) { blocks->free(offset, count); }
    D3D12_CPU_DESCRIPTOR_HANDLE cpuHandle(uint32_t slot) const {
        return {SIZE_T(cpuStart + uint64_t(slot) * descriptorSize)};
    }
    D3D12_GPU_DESCRIPTOR_HANDLE gpuHandle(uint32_t slot) const { return {gpuStart + uint64_t(slot) * descriptorSize}; }

    ID3D12DescriptorHeap* heap = nullptr;
    uint32_t heapSize = 0;
    D3D12Device* device = nullptr;
    uint64_t cpuStart = 0;
    uint64_t gpuStart = 0;
    uint32_t descriptorSize = 0;
    std::unique_ptr<D3D12FreeBlocks> blocks;  // no free block when the heap could not be made
};

class D3D12Device : public RenderDevice {
public:
    D3D12Device(D3D12Interface* renderInterface, const std::string& preferredDeviceName);
    ~D3D12Device() override;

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

    bool isValid() const { return d3d != nullptr; }

    // Every call of the back end goes through the first interface, which every device gives; the
    // state-object interfaces are asked for beside it, and raytracing is on only where they answer
    // (Wine's vkd3d gives the first interface alone).
    ID3D12Device* d3d = nullptr;
    ID3D12Device5* d3d5 = nullptr;  // state objects and acceleration-structure sizes
    ID3D12Device7* d3d7 = nullptr;  // additions to a state object
    D3D12Interface* renderInterface = nullptr;
    IDXGIAdapter1* adapter = nullptr;
    std::unique_ptr<D3D12Memory> allocator;
    uint32_t shaderModel = D3D_SHADER_MODEL_6_0;
    std::unique_ptr<D3D12PipelineLayout> rtDummyGlobalPipelineLayout;
    std::unique_ptr<D3D12PipelineLayout> rtDummyLocalPipelineLayout;
    std::unique_ptr<D3D12DescriptorHeapAllocator> descriptorHeapAllocator;
    std::unique_ptr<D3D12DescriptorHeapAllocator> samplerHeapAllocator;
    std::unique_ptr<D3D12DescriptorHeapAllocator> colorTargetHeapAllocator;
    std::unique_ptr<D3D12DescriptorHeapAllocator> depthTargetHeapAllocator;
    std::unique_ptr<D3D12Pool> customUploadPool;
    RenderDeviceCapabilities capabilities;
    RenderDeviceDescription description;
    uint64_t timestampFrequency = 1;
    bool useCustomUploadPool = false;

private:
    void chooseAdapter(const std::string& preferredDeviceName);
    void createDeviceObjects();
};

// The heap properties of a render-interface heap type on this device.
D3D12_HEAP_PROPERTIES d3d12HeapProperties(const D3D12Device* device, RenderHeapType type, bool customUpload);

}  // namespace rhi
