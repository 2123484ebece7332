#include "d3d12_resources.h"

#include <cstring>

#include "d3d12_device.h"
#include "rhi/d3d12/d3d12_barrier_states.h"
#include "rhi/d3d12/d3d12_text.h"

namespace rhi {

namespace d3d12_resources {

constexpr uint64_t kConstantBufferAlignment = 256;
constexpr RenderBufferFlags kUnorderedBufferFlags = RenderBufferFlag::ACCELERATION_STRUCTURE |
                                                    RenderBufferFlag::ACCELERATION_STRUCTURE_SCRATCH |
                                                    RenderBufferFlag::UNORDERED_ACCESS;

uint32_t bufferInitialState(const RenderBufferDesc& desc) {
    uint32_t state = 0;
    if ((desc.flags & RenderBufferFlag::ACCELERATION_STRUCTURE) != 0) {
        state |= D3D12State::RAYTRACING_ACCELERATION_STRUCTURE;
    }
    if (desc.heapType == RenderHeapType::UPLOAD) {
        state |= D3D12State::GENERIC_READ_STATES;
    } else if (desc.heapType == RenderHeapType::READBACK) {
        state |= D3D12State::COPY_DEST;
    }
    return state;
}

D3D12_RANGE range(const RenderRange* given) {
    return given != nullptr ? D3D12_RANGE{SIZE_T(given->begin), SIZE_T(given->end)} : D3D12_RANGE{0, 0};
}

D3D12_RESOURCE_DIMENSION textureDimension(RenderTextureDimension dimension) {
    switch (dimension) {
        case RenderTextureDimension::TEXTURE_1D:
            return D3D12_RESOURCE_DIMENSION_TEXTURE1D;
        case RenderTextureDimension::TEXTURE_2D:
            return D3D12_RESOURCE_DIMENSION_TEXTURE2D;
        case RenderTextureDimension::TEXTURE_3D:
            return D3D12_RESOURCE_DIMENSION_TEXTURE3D;
        default:
            return D3D12_RESOURCE_DIMENSION_UNKNOWN;
    }
}

}  // namespace d3d12_resources

D3D12Buffer::D3D12Buffer(D3D12Device* device, D3D12Pool* pool, const RenderBufferDesc& desc)
    : device(device), pool(pool), desc(desc) {
    using namespace d3d12_resources;
    D3D12_RESOURCE_DESC resourceDesc = {};
    resourceDesc.Dimension = D3D12_RESOURCE_DIMENSION_BUFFER;
    resourceDesc.Width =
        (desc.flags & RenderBufferFlag::CONSTANT) != 0
            ? (desc.size + kConstantBufferAlignment - 1) / kConstantBufferAlignment * kConstantBufferAlignment
            : desc.size;
    resourceDesc.Height = 1;
    resourceDesc.DepthOrArraySize = 1;
    resourceDesc.MipLevels = 1;
    resourceDesc.SampleDesc.Count = 1;
    resourceDesc.Layout = D3D12_TEXTURE_LAYOUT_ROW_MAJOR;
    resourceDesc.Flags = (desc.flags & kUnorderedBufferFlags) != 0 ? D3D12_RESOURCE_FLAG_ALLOW_UNORDERED_ACCESS
                                                                   : D3D12_RESOURCE_FLAG_NONE;
    resourceState = bufferInitialState(desc);
    const D3D12_HEAP_PROPERTIES properties = d3d12HeapProperties(device, desc.heapType, false);
    const HRESULT result =
        device->allocator->createBuffer(resourceDesc, properties, D3D12_RESOURCE_STATES(resourceState), desc.committed,
                                        pool != nullptr ? pool->pool.get() : nullptr, &resource, allocation);
    if (FAILED(result)) {
        reportD3D12Failure("CreateResource", result);
        resource = nullptr;
    }
}

D3D12Buffer::~D3D12Buffer() { D3D12Memory::release(resource, allocation); }

void* D3D12Buffer::map(uint32_t subresource, const RenderRange* readRange) {
    if (resource == nullptr) {
        return nullptr;
    }
    const D3D12_RANGE range = d3d12_resources::range(readRange);
    void* data = nullptr;
    if (FAILED(resource->Map(subresource, readRange != nullptr ? &range : nullptr, &data))) {
        return nullptr;
    }
    return data;
}

void D3D12Buffer::unmap(uint32_t subresource, const RenderRange* writtenRange) {
    if (resource == nullptr) {
        return;
    }
    const D3D12_RANGE range = d3d12_resources::range(writtenRange);
    resource->Unmap(subresource, writtenRange != nullptr ? &range : nullptr);
}

std::unique_ptr<RenderBufferFormattedView> D3D12Buffer::createBufferFormattedView(RenderFormat format) {
    return std::make_unique<D3D12BufferFormattedView>(this, format);
}

void D3D12Buffer::setName(const std::string& name) {
    if (resource != nullptr) {
        resource->SetName(utf8ToUtf16(name).c_str());
    }
}

uint64_t D3D12Buffer::getDeviceAddress() const { return resource != nullptr ? resource->GetGPUVirtualAddress() : 0; }

D3D12Texture::D3D12Texture(D3D12Device* device, const RenderTextureDesc& desc)
    : device(device), ownsResource(false), desc(desc) {
    this->desc.optimizedClearValue = nullptr;
}

D3D12Texture::D3D12Texture(D3D12Device* device, D3D12Pool* pool, const RenderTextureDesc& desc)
    : device(device), pool(pool), desc(desc) {
    this->desc.optimizedClearValue = nullptr;
    if (pool != nullptr && !pool->isValid()) {
        // A pool whose heaps could not be made makes nothing, textures included.
        reportD3D12Failure("CreateResource", E_FAIL);
        return;
    }
    D3D12_RESOURCE_DESC resourceDesc = {};
    resourceDesc.Dimension = d3d12_resources::textureDimension(desc.dimension);
    resourceDesc.Width = desc.width;
    resourceDesc.Height = desc.height;
    resourceDesc.DepthOrArraySize =
        UINT16(desc.dimension == RenderTextureDimension::TEXTURE_3D ? desc.depth : desc.arraySize);
    resourceDesc.MipLevels = UINT16(desc.mipLevels);
    resourceDesc.Format = DXGI_FORMAT(d3d12DxgiFormat(desc.format));
    resourceDesc.SampleDesc.Count = desc.multisampling.sampleCount;
    resourceDesc.Layout = desc.textureArrangement == RenderTextureArrangement::ROW_MAJOR
                              ? D3D12_TEXTURE_LAYOUT_ROW_MAJOR
                              : D3D12_TEXTURE_LAYOUT_UNKNOWN;
    uint32_t flags = 0;
    flags |= (desc.flags & RenderTextureFlag::RENDER_TARGET) != 0 ? D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET : 0;
    flags |= (desc.flags & RenderTextureFlag::DEPTH_TARGET) != 0 ? D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL : 0;
    flags |= (desc.flags & RenderTextureFlag::UNORDERED_ACCESS) != 0 ? D3D12_RESOURCE_FLAG_ALLOW_UNORDERED_ACCESS : 0;
    resourceDesc.Flags = D3D12_RESOURCE_FLAGS(flags);
    D3D12_CLEAR_VALUE clearValue = {};
    if (desc.optimizedClearValue != nullptr) {
        clearValue.Format = DXGI_FORMAT(d3d12DxgiFormat(desc.optimizedClearValue->format));
        if (formatIsDepth(desc.optimizedClearValue->format)) {
            clearValue.Format = DXGI_FORMAT(d3d12DepthViewFormat(clearValue.Format));
            clearValue.DepthStencil.Depth = desc.optimizedClearValue->depth;
            clearValue.DepthStencil.Stencil = desc.optimizedClearValue->stencil;
        } else {
            std::memcpy(clearValue.Color, &desc.optimizedClearValue->color, sizeof(clearValue.Color));
        }
    }
    const D3D12_HEAP_PROPERTIES properties =
        pool != nullptr ? pool->pool->properties() : d3d12HeapProperties(device, RenderHeapType::DEFAULT, false);
    const HRESULT result = device->allocator->createTexture(
        resourceDesc, properties, desc.optimizedClearValue != nullptr ? &clearValue : nullptr, &resource);
    if (FAILED(result)) {
        reportD3D12Failure("CreateResource", result);
        resource = nullptr;
    }
}

D3D12Texture::~D3D12Texture() {
    if (ownsResource) {
        releaseD3D12(resource);
    }
}

std::unique_ptr<RenderTextureView> D3D12Texture::createTextureView(const RenderTextureViewDesc& desc) {
    return std::make_unique<D3D12TextureView>(this, desc);
}

void D3D12Texture::setName(const std::string& name) {
    if (resource != nullptr) {
        resource->SetName(utf8ToUtf16(name).c_str());
    }
}

D3D12TextureView::D3D12TextureView(D3D12Texture* texture, const RenderTextureViewDesc& desc)
    : texture(texture), desc(desc), dimension(desc.dimension) {
    shaderFormat = d3d12ShaderViewFormat(d3d12DxgiFormat(desc.format));
    range = d3d12ViewRange(desc, texture->desc.mipLevels, texture->desc.arraySize);
    componentMapping = d3d12ComponentMapping(desc.componentMapping);
}

D3D12Pool::D3D12Pool(D3D12Device* device, const RenderPoolDesc& desc, bool useCustomUploadPool)
    : device(device), desc(desc) {
    const D3D12_HEAP_PROPERTIES properties = d3d12HeapProperties(device, desc.heapType, useCustomUploadPool);
    // Placed buffers share one heap kind; the linear-algorithm and buffers-only hints ask for
    // nothing more here, since this pool already places buffers only.
    pool = std::make_unique<D3D12HeapList>(device->d3d, properties, desc.minBlockCount, desc.maxBlockCount);
}

std::unique_ptr<RenderBuffer> D3D12Pool::createBuffer(const RenderBufferDesc& desc) {
    return std::make_unique<D3D12Buffer>(device, this, desc);
}

std::unique_ptr<RenderTexture> D3D12Pool::createTexture(const RenderTextureDesc& desc) {
    return std::make_unique<D3D12Texture>(device, this, desc);
}

D3D12Sampler::D3D12Sampler(D3D12Device* device, const RenderSamplerDesc& desc)
    : device(device), borderColor(desc.borderColor), shaderVisibility(desc.shaderVisibility) {
    const D3D12SamplerFields fields = d3d12SamplerFields(desc);
    samplerDesc.Filter = D3D12_FILTER(fields.filter);
    samplerDesc.AddressU = D3D12_TEXTURE_ADDRESS_MODE(fields.addressU);
    samplerDesc.AddressV = D3D12_TEXTURE_ADDRESS_MODE(fields.addressV);
    samplerDesc.AddressW = D3D12_TEXTURE_ADDRESS_MODE(fields.addressW);
    samplerDesc.MipLODBias = fields.mipLODBias;
    samplerDesc.MaxAnisotropy = fields.maxAnisotropy;
    samplerDesc.ComparisonFunc = D3D12_COMPARISON_FUNC(fields.comparisonFunc);
    std::memcpy(samplerDesc.BorderColor, fields.borderColor, sizeof(samplerDesc.BorderColor));
    samplerDesc.MinLOD = fields.minLOD;
    samplerDesc.MaxLOD = fields.maxLOD;
}

D3D12QueryPool::D3D12QueryPool(D3D12Device* device, uint32_t queryCount) : device(device) {
    D3D12_QUERY_HEAP_DESC desc = {};
    desc.Type = D3D12_QUERY_HEAP_TYPE_TIMESTAMP;
    desc.Count = queryCount;
    const HRESULT result = device->d3d->CreateQueryHeap(&desc, IID_PPV_ARGS(&queryHeap));
    if (FAILED(result)) {
        reportD3D12Failure("CreateQueryHeap", result);
        queryHeap = nullptr;
        return;
    }
    RenderBufferDesc readback;
    readback.size = uint64_t(queryCount) * 8;
    readback.heapType = RenderHeapType::READBACK;
    readbackBuffer = device->createBuffer(readback);
    results.assign(queryCount, 0);
}

D3D12QueryPool::~D3D12QueryPool() {
    readbackBuffer.reset();
    releaseD3D12(queryHeap);
}

void D3D12QueryPool::queryResults() {
    if (readbackBuffer == nullptr) {
        return;
    }
    const void* data = readbackBuffer->map(0, nullptr);
    if (data == nullptr) {
        return;
    }
    std::memcpy(results.data(), data, results.size() * 8);
    const RenderRange nothingWritten;
    readbackBuffer->unmap(0, &nothingWritten);
    for (uint64_t& value : results) {
        value = d3d12TicksToNanoseconds(value, device->timestampFrequency);
    }
}

D3D12AccelerationStructure::D3D12AccelerationStructure(D3D12Device* device, const RenderAccelerationStructureDesc& desc)
    : device(device), buffer(desc.buffer.ref), offset(desc.buffer.offset), size(desc.size), type(desc.type) {}

uint64_t D3D12AccelerationStructure::address() const {
    return buffer != nullptr ? buffer->getDeviceAddress() + offset : 0;
}

}  // namespace rhi
