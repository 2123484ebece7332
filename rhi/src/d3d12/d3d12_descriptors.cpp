#include <cstdio>

#include "d3d12_device.h"
#include "d3d12_resources.h"

namespace rhi {

namespace d3d12_descriptors {

constexpr uint64_t kConstantBufferAlignment = 256;
constexpr uint32_t kDxgiR32Typeless = 39;

void reportNoSpace() { std::fprintf(stderr, "Allocator was unable to find free space for the set."); }

bool multisampled(const D3D12Texture* texture) { return texture->desc.multisampling.sampleCount > 1; }

void writeShaderView(D3D12Device* device, const D3D12Texture* texture, const D3D12TextureView* view,
                     D3D12_CPU_DESCRIPTOR_HANDLE handle) {
    D3D12_SHADER_RESOURCE_VIEW_DESC desc = {};
    desc.Format = DXGI_FORMAT(view->shaderFormat);
    desc.Shader4ComponentMapping = view->componentMapping;
    const D3D12ViewRange& r = view->range;
    const bool layered = r.arraySize > 1;
    switch (view->dimension) {
        case RenderTextureViewDimension::TEXTURE_1D:
            if (layered) {
                desc.ViewDimension = D3D12_SRV_DIMENSION_TEXTURE1DARRAY;
                desc.Texture1DArray = {r.mipSlice, r.mipLevels, r.arrayIndex, r.arraySize, 0.0f};
            } else {
                desc.ViewDimension = D3D12_SRV_DIMENSION_TEXTURE1D;
                desc.Texture1D = {r.mipSlice, r.mipLevels, 0.0f};
            }
            break;
        case RenderTextureViewDimension::TEXTURE_2D:
            if (multisampled(texture)) {
                if (layered) {
                    desc.ViewDimension = D3D12_SRV_DIMENSION_TEXTURE2DMSARRAY;
                    desc.Texture2DMSArray = {r.arrayIndex, r.arraySize};
                } else {
                    desc.ViewDimension = D3D12_SRV_DIMENSION_TEXTURE2DMS;
                }
            } else if (layered) {
                desc.ViewDimension = D3D12_SRV_DIMENSION_TEXTURE2DARRAY;
                desc.Texture2DArray = {r.mipSlice, r.mipLevels, r.arrayIndex, r.arraySize, 0, 0.0f};
            } else {
                desc.ViewDimension = D3D12_SRV_DIMENSION_TEXTURE2D;
                desc.Texture2D = {r.mipSlice, r.mipLevels, 0, 0.0f};
            }
            break;
        case RenderTextureViewDimension::TEXTURE_3D:
            desc.ViewDimension = D3D12_SRV_DIMENSION_TEXTURE3D;
            desc.Texture3D = {r.mipSlice, r.mipLevels, 0.0f};
            break;
        case RenderTextureViewDimension::TEXTURE_CUBE:
            // A cube view has no first face: a single cube past the first layer takes the array
            // form, or it would show the first cube.
            if (r.arraySize < 7 && r.arrayIndex == 0) {
                desc.ViewDimension = D3D12_SRV_DIMENSION_TEXTURECUBE;
                desc.TextureCube = {r.mipSlice, r.mipLevels, 0.0f};
            } else {
                desc.ViewDimension = D3D12_SRV_DIMENSION_TEXTURECUBEARRAY;
                desc.TextureCubeArray = {r.mipSlice, r.mipLevels, r.arrayIndex, r.arraySize / 6, 0.0f};
            }
            break;
        default:
            return;
    }
    device->d3d->CreateShaderResourceView(texture->resource, &desc, handle);
}

void writeUnorderedView(D3D12Device* device, const D3D12Texture* texture, const D3D12TextureView* view,
                        D3D12_CPU_DESCRIPTOR_HANDLE handle) {
    D3D12_UNORDERED_ACCESS_VIEW_DESC desc = {};
    desc.Format = DXGI_FORMAT(view->shaderFormat);
    const D3D12ViewRange& r = view->range;
    const bool layered = r.arraySize > 1;
    switch (view->dimension) {
        case RenderTextureViewDimension::TEXTURE_1D:
            if (layered) {
                desc.ViewDimension = D3D12_UAV_DIMENSION_TEXTURE1DARRAY;
                desc.Texture1DArray = {r.mipSlice, r.arrayIndex, r.arraySize};
            } else {
                desc.ViewDimension = D3D12_UAV_DIMENSION_TEXTURE1D;
                desc.Texture1D = {r.mipSlice};
            }
            break;
        case RenderTextureViewDimension::TEXTURE_2D:
            if (layered) {
                desc.ViewDimension = D3D12_UAV_DIMENSION_TEXTURE2DARRAY;
                desc.Texture2DArray = {r.mipSlice, r.arrayIndex, r.arraySize, 0};
            } else {
                desc.ViewDimension = D3D12_UAV_DIMENSION_TEXTURE2D;
                desc.Texture2D = {r.mipSlice, 0};
            }
            break;
        case RenderTextureViewDimension::TEXTURE_3D:
            desc.ViewDimension = D3D12_UAV_DIMENSION_TEXTURE3D;
            // Every depth slice of the mip: no caller asks for fewer.
            desc.Texture3D = {r.mipSlice, 0, UINT(-1)};
            break;
        default:
            return;
    }
    device->d3d->CreateUnorderedAccessView(texture->resource, nullptr, &desc, handle);
}

// Render-target and depth-stencil views: the view's dimension (or the texture's), in array or
// multisample form after the texture's layers and samples.
struct TargetShape {
    DXGI_FORMAT format;
    RenderTextureViewDimension dimension;
    uint32_t mipSlice;
    uint32_t arrayIndex;
    uint32_t arraySize;
    bool layered;
    bool multisampled;
};

TargetShape targetShape(const D3D12Texture* texture, const D3D12TextureView* view, bool depth) {
    TargetShape shape;
    const uint32_t format = d3d12DxgiFormat(view != nullptr ? view->desc.format : texture->desc.format);
    shape.format = DXGI_FORMAT(depth ? d3d12DepthViewFormat(format) : format);
    if (view != nullptr) {
        shape.dimension = view->dimension;
        shape.mipSlice = view->range.mipSlice;
        shape.arrayIndex = view->range.arrayIndex;
        shape.arraySize = view->range.arraySize;
    } else {
        const RenderTextureDimension dimension = texture->desc.dimension;
        shape.dimension = dimension == RenderTextureDimension::TEXTURE_1D   ? RenderTextureViewDimension::TEXTURE_1D
                          : dimension == RenderTextureDimension::TEXTURE_3D ? RenderTextureViewDimension::TEXTURE_3D
                                                                            : RenderTextureViewDimension::TEXTURE_2D;
        shape.mipSlice = 0;
        shape.arrayIndex = 0;
        shape.arraySize = texture->desc.arraySize;
    }
    shape.layered = texture->desc.arraySize > 1;
    shape.multisampled = multisampled(texture);
    return shape;
}

void writeRenderTargetView(D3D12Device* device, const D3D12Texture* texture, const D3D12TextureView* view,
                           D3D12_CPU_DESCRIPTOR_HANDLE handle) {
    const TargetShape s = targetShape(texture, view, false);
    D3D12_RENDER_TARGET_VIEW_DESC desc = {};
    desc.Format = s.format;
    if (s.dimension == RenderTextureViewDimension::TEXTURE_1D) {
        desc.ViewDimension = s.layered ? D3D12_RTV_DIMENSION_TEXTURE1DARRAY : D3D12_RTV_DIMENSION_TEXTURE1D;
        desc.Texture1DArray = {s.mipSlice, s.arrayIndex, s.arraySize};
    } else if (s.dimension == RenderTextureViewDimension::TEXTURE_3D) {
        desc.ViewDimension = D3D12_RTV_DIMENSION_TEXTURE3D;
        desc.Texture3D = {s.mipSlice, 0, 1};
    } else if (s.multisampled) {
        desc.ViewDimension = s.layered ? D3D12_RTV_DIMENSION_TEXTURE2DMSARRAY : D3D12_RTV_DIMENSION_TEXTURE2DMS;
        desc.Texture2DMSArray = {s.arrayIndex, s.arraySize};
    } else if (s.layered) {
        desc.ViewDimension = D3D12_RTV_DIMENSION_TEXTURE2DARRAY;
        desc.Texture2DArray = {s.mipSlice, s.arrayIndex, s.arraySize, 0};
    } else {
        desc.ViewDimension = D3D12_RTV_DIMENSION_TEXTURE2D;
        desc.Texture2D = {s.mipSlice, 0};
    }
    device->d3d->CreateRenderTargetView(texture->resource, &desc, handle);
}

void writeDepthStencilView(D3D12Device* device, const D3D12Texture* texture, const D3D12TextureView* view,
                           bool readOnly, D3D12_CPU_DESCRIPTOR_HANDLE handle) {
    const TargetShape s = targetShape(texture, view, true);
    D3D12_DEPTH_STENCIL_VIEW_DESC desc = {};
    desc.Format = s.format;
    desc.Flags = readOnly ? D3D12_DSV_FLAG_READ_ONLY_DEPTH : D3D12_DSV_FLAG_NONE;
    if (s.dimension == RenderTextureViewDimension::TEXTURE_1D) {
        desc.ViewDimension = s.layered ? D3D12_DSV_DIMENSION_TEXTURE1DARRAY : D3D12_DSV_DIMENSION_TEXTURE1D;
        desc.Texture1DArray = {s.mipSlice, s.arrayIndex, s.arraySize};
    } else if (s.multisampled) {
        desc.ViewDimension = s.layered ? D3D12_DSV_DIMENSION_TEXTURE2DMSARRAY : D3D12_DSV_DIMENSION_TEXTURE2DMS;
        desc.Texture2DMSArray = {s.arrayIndex, s.arraySize};
    } else if (s.layered) {
        desc.ViewDimension = D3D12_DSV_DIMENSION_TEXTURE2DARRAY;
        desc.Texture2DArray = {s.mipSlice, s.arrayIndex, s.arraySize};
    } else {
        desc.ViewDimension = D3D12_DSV_DIMENSION_TEXTURE2D;
        desc.Texture2D = {s.mipSlice};
    }
    device->d3d->CreateDepthStencilView(texture->resource, &desc, handle);
}

}  // namespace d3d12_descriptors

D3D12DescriptorSet::D3D12DescriptorSet(D3D12Device* device, const RenderDescriptorSetDesc& desc)
    : device(device), slots(planD3D12DescriptorSlots(desc)) {
    if (slots.cbvSrvUavCount > 0) {
        const uint32_t offset = device->descriptorHeapAllocator->allocate(slots.cbvSrvUavCount);
        if (offset == D3D12FreeBlocks::kNoSpace) {
            d3d12_descriptors::reportNoSpace();
            return;
        }
        cbvSrvUavOffset = offset;
        cbvSrvUavCount = slots.cbvSrvUavCount;
    }
    if (slots.samplerCount > 0) {
        const uint32_t offset = device->samplerHeapAllocator->allocate(slots.samplerCount);
        if (offset == D3D12FreeBlocks::kNoSpace) {
            d3d12_descriptors::reportNoSpace();
            return;
        }
        samplerOffset = offset;
        samplerCount = slots.samplerCount;
    }
}

D3D12DescriptorSet::~D3D12DescriptorSet() {
    if (cbvSrvUavCount > 0) {
        device->descriptorHeapAllocator->free(cbvSrvUavOffset, cbvSrvUavCount);
    }
    if (samplerCount > 0) {
        device->samplerHeapAllocator->free(samplerOffset, samplerCount);
    }
}

bool D3D12DescriptorSet::viewHandle(uint32_t descriptorIndex, D3D12DescriptorSlot& slot,
                                    D3D12_CPU_DESCRIPTOR_HANDLE& handle) const {
    slot = d3d12DescriptorSlot(slots, descriptorIndex);
    if (!slot.writable || slot.inSamplerHeap || cbvSrvUavCount == 0) {
        return false;
    }
    handle = device->descriptorHeapAllocator->cpuHandle(cbvSrvUavOffset + slot.relativeSlot);
    return true;
}

void D3D12DescriptorSet::setBuffer(uint32_t descriptorIndex, const RenderBuffer* buffer, uint64_t bufferSize,
                                   const RenderBufferStructuredView* structuredView,
                                   const RenderBufferFormattedView* formattedView) {
    D3D12DescriptorSlot slot;
    D3D12_CPU_DESCRIPTOR_HANDLE handle;
    if (buffer == nullptr || !viewHandle(descriptorIndex, slot, handle)) {
        return;
    }
    const auto* d3dBuffer = static_cast<const D3D12Buffer*>(buffer);
    const uint64_t size = bufferSize != 0 ? bufferSize : d3dBuffer->desc.size;
    ID3D12Device* d3d = device->d3d;
    using T = RenderDescriptorRangeType;
    D3D12_SHADER_RESOURCE_VIEW_DESC srv = {};
    srv.ViewDimension = D3D12_SRV_DIMENSION_BUFFER;
    srv.Shader4ComponentMapping = D3D12_DEFAULT_SHADER_4_COMPONENT_MAPPING;
    D3D12_UNORDERED_ACCESS_VIEW_DESC uav = {};
    uav.ViewDimension = D3D12_UAV_DIMENSION_BUFFER;
    switch (slot.type) {
        case T::CONSTANT_BUFFER: {
            const uint64_t alignment = d3d12_descriptors::kConstantBufferAlignment;
            const D3D12_CONSTANT_BUFFER_VIEW_DESC cbv = {d3dBuffer->getDeviceAddress(),
                                                         UINT((size + alignment - 1) / alignment * alignment)};
            d3d->CreateConstantBufferView(&cbv, handle);
            return;
        }
        case T::FORMATTED_BUFFER:
        case T::READ_WRITE_FORMATTED_BUFFER: {
            if (formattedView == nullptr) {
                return;
            }
            const RenderFormat format = static_cast<const D3D12BufferFormattedView*>(formattedView)->format;
            const UINT elements = UINT(size / formatBytesPerBlock(format));
            if (slot.type == T::FORMATTED_BUFFER) {
                srv.Format = DXGI_FORMAT(d3d12DxgiFormat(format));
                srv.Buffer.NumElements = elements;
                d3d->CreateShaderResourceView(d3dBuffer->resource, &srv, handle);
            } else {
                uav.Format = DXGI_FORMAT(d3d12DxgiFormat(format));
                uav.Buffer.NumElements = elements;
                d3d->CreateUnorderedAccessView(d3dBuffer->resource, nullptr, &uav, handle);
            }
            return;
        }
        case T::STRUCTURED_BUFFER:
        case T::READ_WRITE_STRUCTURED_BUFFER: {
            if (structuredView == nullptr || structuredView->structureByteStride == 0) {
                return;
            }
            const UINT elements = UINT(size / structuredView->structureByteStride);
            if (slot.type == T::STRUCTURED_BUFFER) {
                srv.Buffer = {structuredView->firstElement, elements, structuredView->structureByteStride,
                              D3D12_BUFFER_SRV_FLAG_NONE};
                d3d->CreateShaderResourceView(d3dBuffer->resource, &srv, handle);
            } else {
                uav.Buffer = {structuredView->firstElement, elements, structuredView->structureByteStride, 0,
                              D3D12_BUFFER_UAV_FLAG_NONE};
                d3d->CreateUnorderedAccessView(d3dBuffer->resource, nullptr, &uav, handle);
            }
            return;
        }
        case T::BYTE_ADDRESS_BUFFER:
            srv.Format = DXGI_FORMAT(d3d12_descriptors::kDxgiR32Typeless);
            srv.Buffer = {0, UINT(size / 4), 0, D3D12_BUFFER_SRV_FLAG_RAW};
            d3d->CreateShaderResourceView(d3dBuffer->resource, &srv, handle);
            return;
        case T::READ_WRITE_BYTE_ADDRESS_BUFFER:
            uav.Format = DXGI_FORMAT(d3d12_descriptors::kDxgiR32Typeless);
            uav.Buffer = {0, UINT(size / 4), 0, 0, D3D12_BUFFER_UAV_FLAG_RAW};
            d3d->CreateUnorderedAccessView(d3dBuffer->resource, nullptr, &uav, handle);
            return;
        default:
            return;
    }
}

void D3D12DescriptorSet::setTexture(uint32_t descriptorIndex, const RenderTexture* texture, RenderTextureLayout,
                                    const RenderTextureView* textureView) {
    D3D12DescriptorSlot slot;
    D3D12_CPU_DESCRIPTOR_HANDLE handle;
    if (!viewHandle(descriptorIndex, slot, handle)) {
        return;
    }
    const auto* d3dTexture = static_cast<const D3D12Texture*>(texture);
    const auto* view = static_cast<const D3D12TextureView*>(textureView);
    if (slot.type == RenderDescriptorRangeType::TEXTURE) {
        if (d3dTexture == nullptr) {
            // Shaders then read zeros, not whatever texture the slot held before.
            D3D12_SHADER_RESOURCE_VIEW_DESC null = {};
            null.Format = DXGI_FORMAT_R32_FLOAT;
            null.ViewDimension = D3D12_SRV_DIMENSION_TEXTURE2D;
            null.Shader4ComponentMapping = D3D12_DEFAULT_SHADER_4_COMPONENT_MAPPING;
            device->d3d->CreateShaderResourceView(nullptr, &null, handle);
        } else if (view == nullptr) {
            device->d3d->CreateShaderResourceView(d3dTexture->resource, nullptr, handle);
        } else {
            d3d12_descriptors::writeShaderView(device, d3dTexture, view, handle);
        }
    } else if (slot.type == RenderDescriptorRangeType::READ_WRITE_TEXTURE && d3dTexture != nullptr) {
        if (view == nullptr) {
            device->d3d->CreateUnorderedAccessView(d3dTexture->resource, nullptr, nullptr, handle);
        } else {
            d3d12_descriptors::writeUnorderedView(device, d3dTexture, view, handle);
        }
    }
}

void D3D12DescriptorSet::setSampler(uint32_t descriptorIndex, const RenderSampler* sampler) {
    const D3D12DescriptorSlot slot = d3d12DescriptorSlot(slots, descriptorIndex);
    if (sampler == nullptr || !slot.writable || !slot.inSamplerHeap || samplerCount == 0) {
        return;
    }
    const auto* d3dSampler = static_cast<const D3D12Sampler*>(sampler);
    device->d3d->CreateSampler(&d3dSampler->samplerDesc,
                               device->samplerHeapAllocator->cpuHandle(samplerOffset + slot.relativeSlot));
}

void D3D12DescriptorSet::setAccelerationStructure(uint32_t descriptorIndex,
                                                  const RenderAccelerationStructure* accelerationStructure) {
    D3D12DescriptorSlot slot;
    D3D12_CPU_DESCRIPTOR_HANDLE handle;
    if (accelerationStructure == nullptr || !viewHandle(descriptorIndex, slot, handle)) {
        return;
    }
    D3D12_SHADER_RESOURCE_VIEW_DESC srv = {};
    srv.ViewDimension = D3D12_SRV_DIMENSION_RAYTRACING_ACCELERATION_STRUCTURE;
    srv.Shader4ComponentMapping = D3D12_DEFAULT_SHADER_4_COMPONENT_MAPPING;
    srv.RaytracingAccelerationStructure.Location =
        static_cast<const D3D12AccelerationStructure*>(accelerationStructure)->address();
    device->d3d->CreateShaderResourceView(nullptr, &srv, handle);
}

D3D12Framebuffer::D3D12Framebuffer(D3D12Device* device, const RenderFramebufferDesc& desc) : device(device) {
    for (uint32_t i = 0; i < desc.colorAttachmentsCount; ++i) {
        const auto* view = desc.colorAttachmentViews != nullptr
                               ? static_cast<const D3D12TextureView*>(desc.colorAttachmentViews[i])
                               : nullptr;
        const auto* texture = view != nullptr ? view->texture
                              : desc.colorAttachments != nullptr
                                  ? static_cast<const D3D12Texture*>(desc.colorAttachments[i])
                                  : nullptr;
        if (texture == nullptr) {
            continue;
        }
        if (i == 0) {
            width = texture->desc.width;
            height = texture->desc.height;
        }
        const uint32_t slot = device->colorTargetHeapAllocator->allocate(1);
        if (slot == D3D12FreeBlocks::kNoSpace) {
            d3d12_descriptors::reportNoSpace();
            continue;
        }
        const D3D12_CPU_DESCRIPTOR_HANDLE handle = device->colorTargetHeapAllocator->cpuHandle(slot);
        d3d12_descriptors::writeRenderTargetView(device, texture, view, handle);
        colorTargets.push_back(texture);
        colorHandles.push_back(handle);
        colorHandleIndices.push_back(slot);
    }
    const auto* depthView = static_cast<const D3D12TextureView*>(desc.depthAttachmentView);
    const auto* depth =
        depthView != nullptr ? depthView->texture : static_cast<const D3D12Texture*>(desc.depthAttachment);
    if (depth == nullptr) {
        return;
    }
    if (desc.colorAttachmentsCount == 0) {
        width = depth->desc.width;
        height = depth->desc.height;
    }
    const uint32_t slot = device->depthTargetHeapAllocator->allocate(1);
    if (slot == D3D12FreeBlocks::kNoSpace) {
        d3d12_descriptors::reportNoSpace();
        return;
    }
    depthHandle = device->depthTargetHeapAllocator->cpuHandle(slot);
    d3d12_descriptors::writeDepthStencilView(device, depth, depthView, desc.depthAttachmentReadOnly, depthHandle);
    depthTarget = depth;
    depthHandleIndex = slot;
}

D3D12Framebuffer::~D3D12Framebuffer() {
    for (uint32_t slot : colorHandleIndices) {
        device->colorTargetHeapAllocator->free(slot, 1);
    }
    if (depthHandleIndex != kNoSlot) {
        device->depthTargetHeapAllocator->free(depthHandleIndex, 1);
    }
}

}  // namespace rhi
