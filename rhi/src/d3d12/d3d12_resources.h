// The memory-holding objects of the Direct3D 12 back end, their views, samplers, query pools,
// acceleration structures, descriptor sets and framebuffers. Buffers and textures keep the
// resource state their last recorded barrier left them in (d3d12_barrier_states.h).
#pragma once

#include <memory>
#include <vector>

#include "d3d12_api.h"
#include "d3d12_memory.h"
#include "rhi/d3d12/d3d12_descriptor_slots.h"
#include "rhi/d3d12/d3d12_mapping.h"
#include "rhi/render_interface.h"

namespace rhi {

class D3D12Device;
class D3D12Pool;

class D3D12Buffer : public RenderBuffer {
public:
    D3D12Buffer(D3D12Device* device, D3D12Pool* pool, const RenderBufferDesc& desc);
    ~D3D12Buffer() override;
    void* map(uint32_t subresource, const RenderRange* readRange) override;
    void unmap(uint32_t subresource, const RenderRange* writtenRange) override;
    std::unique_ptr<RenderBufferFormattedView> createBufferFormattedView(RenderFormat format) override;
    void setName(const std::string& name) override;
    uint64_t getDeviceAddress() const override;
    bool isValid() const override { return resource != nullptr; }

    ID3D12Resource* resource = nullptr;
    uint32_t resourceState = 0;
    D3D12Device* device = nullptr;
    D3D12Allocation allocation;
    D3D12Pool* pool = nullptr;
    RenderBufferDesc desc;
};

class D3D12BufferFormattedView : public RenderBufferFormattedView {
public:
    D3D12BufferFormattedView(D3D12Buffer* buffer, RenderFormat format) : format(format), buffer(buffer) {}
    bool isValid() const override { return buffer != nullptr; }

    RenderFormat format;
    D3D12Buffer* buffer;
};

class D3D12Texture : public RenderTexture {
public:
    // A swap chain's buffer: no resource of its own until the swap chain hands one over.
    D3D12Texture(D3D12Device* device, const RenderTextureDesc& desc);
    D3D12Texture(D3D12Device* device, D3D12Pool* pool, const RenderTextureDesc& desc);
    ~D3D12Texture() override;
    std::unique_ptr<RenderTextureView> createTextureView(const RenderTextureViewDesc& desc) override;
    void setName(const std::string& name) override;
    bool isValid() const override { return resource != nullptr; }

    ID3D12Resource* resource = nullptr;
    uint32_t resourceState = 0;
    RenderTextureLayout layout = RenderTextureLayout::UNKNOWN;
    D3D12Device* device = nullptr;
    bool ownsResource = true;
    D3D12Pool* pool = nullptr;
    RenderTextureDesc desc;
};

class D3D12TextureView : public RenderTextureView {
public:
    D3D12TextureView(D3D12Texture* texture, const RenderTextureViewDesc& desc);
    bool isValid() const override { return texture != nullptr; }

    uint32_t shaderFormat = 0;
    D3D12Texture* texture = nullptr;
    RenderTextureViewDesc desc;
    RenderTextureViewDimension dimension = RenderTextureViewDimension::UNKNOWN;
    D3D12ViewRange range;
    uint32_t componentMapping = 0;
};

class D3D12Pool : public RenderPool {
public:
    D3D12Pool(D3D12Device* device, const RenderPoolDesc& desc, bool useCustomUploadPool);
    std::unique_ptr<RenderBuffer> createBuffer(const RenderBufferDesc& desc) override;
    std::unique_ptr<RenderTexture> createTexture(const RenderTextureDesc& desc) override;
    bool isValid() const override { return pool != nullptr && pool->isValid(); }

    std::unique_ptr<D3D12HeapList> pool;
    D3D12Device* device = nullptr;
    RenderPoolDesc desc;
};

class D3D12Sampler : public RenderSampler {
public:
    D3D12Sampler(D3D12Device* device, const RenderSamplerDesc& desc);
    bool isValid() const override { return true; }

    D3D12_SAMPLER_DESC samplerDesc = {};
    D3D12Device* device = nullptr;
    RenderBorderColor borderColor = RenderBorderColor::UNKNOWN;
    RenderShaderVisibility shaderVisibility = RenderShaderVisibility::UNKNOWN;
};

class D3D12QueryPool : public RenderQueryPool {
public:
    D3D12QueryPool(D3D12Device* device, uint32_t queryCount);
    ~D3D12QueryPool() override;
    void queryResults() override;
    const uint64_t* getResults() const override { return results.data(); }
    uint64_t getCount() const override { return readbackBuffer != nullptr ? results.size() : 0; }
    bool isValid() const override { return queryHeap != nullptr; }

    D3D12Device* device = nullptr;
    ID3D12QueryHeap* queryHeap = nullptr;
    std::vector<uint64_t> results;
    std::unique_ptr<RenderBuffer> readbackBuffer;
};

class D3D12AccelerationStructure : public RenderAccelerationStructure {
public:
    D3D12AccelerationStructure(D3D12Device* device, const RenderAccelerationStructureDesc& desc);
    bool isValid() const override { return buffer != nullptr; }
    uint64_t address() const;

    D3D12Device* device = nullptr;
    const RenderBuffer* buffer = nullptr;
    uint64_t offset = 0;
    uint64_t size = 0;
    RenderAccelerationStructureType type = RenderAccelerationStructureType::UNKNOWN;
};

class D3D12DescriptorSet : public RenderDescriptorSet {
public:
    static constexpr uint32_t kNoRange = 0xFFFFFFFFu;

    D3D12DescriptorSet(D3D12Device* device, const RenderDescriptorSetDesc& desc);
    ~D3D12DescriptorSet() override;
    void setBuffer(uint32_t descriptorIndex, const RenderBuffer* buffer, uint64_t bufferSize,
                   const RenderBufferStructuredView* bufferStructuredView,
                   const RenderBufferFormattedView* bufferFormattedView) override;
    void setTexture(uint32_t descriptorIndex, const RenderTexture* texture, RenderTextureLayout textureLayout,
                    const RenderTextureView* textureView) override;
    void setSampler(uint32_t descriptorIndex, const RenderSampler* sampler) override;
    void setAccelerationStructure(uint32_t descriptorIndex,
                                  const RenderAccelerationStructure* accelerationStructure) override;
    bool isValid() const override { return cbvSrvUavOffset != kNoRange || slots.cbvSrvUavCount == 0; }

    D3D12Device* device = nullptr;
    uint32_t cbvSrvUavOffset = kNoRange;
    uint32_t cbvSrvUavCount = 0;
    uint32_t samplerOffset = kNoRange;
    uint32_t samplerCount = 0;
    D3D12DescriptorSlots slots;

private:
    // The CPU handle of a descriptor of the CBV/SRV/UAV heap, false when it has no writable slot.
    bool viewHandle(uint32_t descriptorIndex, D3D12DescriptorSlot& slot, D3D12_CPU_DESCRIPTOR_HANDLE& handle) const;
};

class D3D12Framebuffer : public RenderFramebuffer {
public:
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

    D3D12Framebuffer(D3D12Device* device, const RenderFramebufferDesc& desc);
    ~D3D12Framebuffer() override;
    uint32_t getWidth() const override { return width; }
    uint32_t getHeight() const override { return height; }
    bool isValid() const override { return !colorTargets.empty() || depthTarget != nullptr; }

    D3D12Device* device = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<const D3D12Texture*> colorTargets;
    std::vector<D3D12_CPU_DESCRIPTOR_HANDLE> colorHandles;
    std::vector<uint32_t> colorHandleIndices;
    const D3D12Texture* depthTarget = nullptr;
    D3D12_CPU_DESCRIPTOR_HANDLE depthHandle = {};
    uint32_t depthHandleIndex = kNoSlot;
};

}  // namespace rhi
