#include <algorithm>

#include "d3d12_commands.h"
#include "d3d12_device.h"
#include "d3d12_pipelines.h"
#include "platform/thread_scratch.h"
#include "rhi/d3d12/d3d12_acceleration_records.h"
#include "rhi/d3d12/d3d12_barrier_states.h"

namespace rhi {

namespace d3d12_command_list {

// Scratch arrays per thread: recording allocates nothing once they have grown.
thread_local platform::ThreadScratch<std::vector<D3D12_RESOURCE_BARRIER>> barrierScratch;
thread_local platform::ThreadScratch<std::vector<D3D12_RESOURCE_BARRIER>> aloneBarrierScratch;
thread_local platform::ThreadScratch<std::vector<D3D12_VIEWPORT>> viewportScratch;
thread_local platform::ThreadScratch<std::vector<D3D12_RECT>> rectScratch;
thread_local platform::ThreadScratch<std::vector<D3D12_VERTEX_BUFFER_VIEW>> vertexViewScratch;
thread_local platform::ThreadScratch<std::vector<D3D12_SAMPLE_POSITION>> samplePositionScratch;

D3D12_COMMAND_LIST_TYPE listType(RenderCommandListType type) {
    switch (type) {
        case RenderCommandListType::COMPUTE:
            return D3D12_COMMAND_LIST_TYPE_COMPUTE;
        case RenderCommandListType::COPY:
            return D3D12_COMMAND_LIST_TYPE_COPY;
        default:
            return D3D12_COMMAND_LIST_TYPE_DIRECT;
    }
}

uint64_t address(const RenderBufferReference& reference) {
    return reference.ref != nullptr ? reference.ref->getDeviceAddress() + reference.offset : 0;
}

ID3D12Resource* resourceOf(const RenderBufferReference& reference) {
    return reference.ref != nullptr ? static_cast<const D3D12Buffer*>(reference.ref)->resource : nullptr;
}

const D3D12_RECT* rects(const RenderRect* given, uint32_t count) {
    std::vector<D3D12_RECT>& scratch = *rectScratch;
    scratch.clear();
    for (uint32_t i = 0; i < count; ++i) {
        scratch.push_back({given[i].left, given[i].top, given[i].right, given[i].bottom});
    }
    return scratch.data();
}

bool needsOwnSamplePositions(const D3D12Texture* texture) {
    return (texture->desc.flags & RenderTextureFlag::DEPTH_TARGET) != 0 &&
           texture->desc.multisampling.sampleCount > 1 && texture->desc.multisampling.sampleLocationsEnabled;
}

D3D12_RESOURCE_BARRIER transition(ID3D12Resource* resource, uint32_t from, uint32_t to) {
    D3D12_RESOURCE_BARRIER barrier = {};
    barrier.Type = D3D12_RESOURCE_BARRIER_TYPE_TRANSITION;
    barrier.Transition = {resource, D3D12_RESOURCE_BARRIER_ALL_SUBRESOURCES, D3D12_RESOURCE_STATES(from),
                          D3D12_RESOURCE_STATES(to)};
    return barrier;
}

D3D12_RESOURCE_BARRIER unorderedAccess(ID3D12Resource* resource) {
    D3D12_RESOURCE_BARRIER barrier = {};
    barrier.Type = D3D12_RESOURCE_BARRIER_TYPE_UAV;
    barrier.UAV.pResource = resource;
    return barrier;
}

// Appends the barrier a state change needs, if any, and records the new state.
void collect(ID3D12Resource* resource, uint32_t& state, uint32_t target, bool orderedByUav,
             std::vector<D3D12_RESOURCE_BARRIER>& into) {
    switch (d3d12BarrierKind(state, target, orderedByUav)) {
        case D3D12BarrierKind::TRANSITION:
            into.push_back(transition(resource, state, target));
            break;
        case D3D12BarrierKind::UNORDERED_ACCESS:
            into.push_back(unorderedAccess(resource));
            break;
        default:
            break;
    }
    state = target;
}

D3D12_TEXTURE_COPY_LOCATION copyLocation(const RenderTextureCopyLocation& location) {
    D3D12_TEXTURE_COPY_LOCATION copy = {};
    if (location.type == RenderTextureCopyType::SUBRESOURCE) {
        const auto* texture = static_cast<const D3D12Texture*>(location.texture);
        copy.pResource = texture->resource;
        copy.Type = D3D12_TEXTURE_COPY_TYPE_SUBRESOURCE_INDEX;
        copy.SubresourceIndex =
            location.subresource.mipLevel + location.subresource.arrayIndex * texture->desc.mipLevels;
    } else {
        const auto& footprint = location.placedFootprint;
        const uint32_t block = formatIsBlockCompressed(footprint.format) ? 4 : 1;
        copy.pResource =
            location.buffer != nullptr ? static_cast<const D3D12Buffer*>(location.buffer)->resource : nullptr;
        copy.Type = D3D12_TEXTURE_COPY_TYPE_PLACED_FOOTPRINT;
        copy.PlacedFootprint.Offset = footprint.offset;
        copy.PlacedFootprint.Footprint.Format = DXGI_FORMAT(d3d12DxgiFormat(footprint.format));
        copy.PlacedFootprint.Footprint.Width = (footprint.width + block - 1) / block * block;
        copy.PlacedFootprint.Footprint.Height = (footprint.height + block - 1) / block * block;
        copy.PlacedFootprint.Footprint.Depth = footprint.depth;
        copy.PlacedFootprint.Footprint.RowPitch =
            (footprint.rowWidth + block - 1) / block * formatBytesPerBlock(footprint.format);
    }
    return copy;
}

}  // namespace d3d12_command_list

D3D12CommandList::D3D12CommandList(D3D12CommandQueue* queue) : queue(queue) {
    const RenderCommandListType type = queue->type;
    if (type != RenderCommandListType::DIRECT && type != RenderCommandListType::COMPUTE &&
        type != RenderCommandListType::COPY) {
        return;
    }
    const D3D12_COMMAND_LIST_TYPE listType = d3d12_command_list::listType(type);
    ID3D12Device* d3d = queue->device->d3d;
    HRESULT result = d3d->CreateCommandAllocator(listType, IID_PPV_ARGS(&commandAllocator));
    if (FAILED(result)) {
        reportD3D12Failure("CreateCommandAllocator", result);
        commandAllocator = nullptr;
        return;
    }
    result = d3d->CreateCommandList(0, listType, commandAllocator, nullptr, IID_PPV_ARGS(&commandList));
    if (FAILED(result)) {
        reportD3D12Failure("CreateCommandList", result);
        commandList = nullptr;
        return;
    }
    if (FAILED(commandList->QueryInterface(IID_PPV_ARGS(&commandList1)))) {
        commandList1 = nullptr;
    }
    if (FAILED(commandList->QueryInterface(IID_PPV_ARGS(&commandList4)))) {
        commandList4 = nullptr;
    }
    commandList->Close();
}

D3D12CommandList::~D3D12CommandList() {
    releaseD3D12(commandList4);
    releaseD3D12(commandList1);
    releaseD3D12(commandList);
    releaseD3D12(commandAllocator);
}

void D3D12CommandList::begin() {
    commandAllocator->Reset();
    commandList->Reset(commandAllocator, nullptr);
    open = true;
}

void D3D12CommandList::end() {
    resetSamplePositions();
    commandList->Close();
    targetFramebufferSamplePositionsSet = false;
    open = false;
    targetFramebuffer = nullptr;
    activeComputePipelineLayout = nullptr;
    activeGraphicsPipelineLayout = nullptr;
    activeGraphicsPipeline = nullptr;
    activeTopology = 0;
    activeStencilReference = 0;
    descriptorHeapsSet = false;
}

void D3D12CommandList::applySamplePositions(const D3D12Texture* texture) {
    if (texture->desc.multisampling.sampleLocationsEnabled && commandList1 != nullptr) {
        auto& positions = *d3d12_command_list::samplePositionScratch;
        positions.clear();
        const uint32_t count = std::min<uint32_t>(texture->desc.multisampling.sampleCount, 16);
        for (uint32_t i = 0; i < count; ++i) {
            positions.push_back(
                {texture->desc.multisampling.sampleLocations[i].x, texture->desc.multisampling.sampleLocations[i].y});
        }
        commandList1->SetSamplePositions(count, 1, positions.data());
        samplePositionsSet = true;
    } else {
        resetSamplePositions();
    }
}

void D3D12CommandList::resetSamplePositions() {
    if (samplePositionsSet) {
        commandList1->SetSamplePositions(0, 0, nullptr);
        samplePositionsSet = false;
        targetFramebufferSamplePositionsSet = false;
    }
}

void D3D12CommandList::applyFramebufferSamplePositions() {
    if (!targetFramebufferSamplePositionsSet && targetFramebuffer != nullptr) {
        if (targetFramebuffer->depthTarget != nullptr) {
            applySamplePositions(targetFramebuffer->depthTarget);
        }
        targetFramebufferSamplePositionsSet = true;
    }
}

void D3D12CommandList::barriers(RenderBarrierStages stages, const RenderBufferBarrier* bufferBarriers,
                                uint32_t bufferBarriersCount, const RenderTextureBarrier* textureBarriers,
                                uint32_t textureBarriersCount) {
    using namespace d3d12_command_list;
    const bool copyQueue = queue->type == RenderCommandListType::COPY;
    std::vector<D3D12_RESOURCE_BARRIER>& together = *barrierScratch;
    together.clear();
    for (uint32_t i = 0; i < bufferBarriersCount; ++i) {
        auto* buffer = static_cast<D3D12Buffer*>(bufferBarriers[i].buffer);
        const uint32_t target = d3d12BufferBarrierState(stages, bufferBarriers[i].accessBits, buffer->desc.flags);
        if (copyQueue) {
            buffer->resourceState = target;
            continue;
        }
        const bool uav =
            (buffer->desc.flags & (RenderBufferFlag::UNORDERED_ACCESS | RenderBufferFlag::ACCELERATION_STRUCTURE)) != 0;
        collect(buffer->resource, buffer->resourceState, target, uav, together);
    }
    bool ownPositions = false;
    for (uint32_t i = 0; i < textureBarriersCount; ++i) {
        auto* texture = static_cast<D3D12Texture*>(textureBarriers[i].texture);
        const uint32_t target = d3d12TextureBarrierState(stages, textureBarriers[i].layout, texture->desc.flags);
        texture->layout = textureBarriers[i].layout;
        if (copyQueue) {
            texture->resourceState = target;
            continue;
        }
        const bool uav = (texture->desc.flags & RenderTextureFlag::UNORDERED_ACCESS) != 0;
        if (needsOwnSamplePositions(texture)) {
            // Such a depth target's contents depend on its sample positions, so it moves alone,
            // with them set.
            std::vector<D3D12_RESOURCE_BARRIER>& alone = *aloneBarrierScratch;
            alone.clear();
            collect(texture->resource, texture->resourceState, target, uav, alone);
            if (!alone.empty()) {
                applySamplePositions(texture);
                commandList->ResourceBarrier(UINT(alone.size()), alone.data());
                ownPositions = true;
            }
            continue;
        }
        collect(texture->resource, texture->resourceState, target, uav, together);
    }
    if (ownPositions) {
        resetSamplePositions();
    }
    if (!together.empty()) {
        commandList->ResourceBarrier(UINT(together.size()), together.data());
    }
}

void D3D12CommandList::dispatch(uint32_t x, uint32_t y, uint32_t z) { commandList->Dispatch(x, y, z); }

void D3D12CommandList::traceRays(uint32_t width, uint32_t height, uint32_t depth,
                                 RenderBufferReference shaderBindingTable,
                                 const RenderShaderBindingGroupsInfo& groupsInfo) {
    if (commandList4 == nullptr) {
        return;
    }
    const uint64_t table = d3d12_command_list::address(shaderBindingTable);
    const auto start = [table](const RenderShaderBindingGroupInfo& group) {
        return group.size == 0 ? 0 : table + group.offset + uint64_t(group.startIndex) * group.stride;
    };
    D3D12_DISPATCH_RAYS_DESC desc = {};
    desc.RayGenerationShaderRecord = {start(groupsInfo.rayGen), groupsInfo.rayGen.size};
    desc.MissShaderTable = {start(groupsInfo.miss), groupsInfo.miss.size, groupsInfo.miss.stride};
    desc.HitGroupTable = {start(groupsInfo.hitGroup), groupsInfo.hitGroup.size, groupsInfo.hitGroup.stride};
    desc.CallableShaderTable = {start(groupsInfo.callable), groupsInfo.callable.size, groupsInfo.callable.stride};
    desc.Width = width;
    desc.Height = height;
    desc.Depth = depth;
    commandList4->DispatchRays(&desc);
}

void D3D12CommandList::prepareDraw() {
    if (activeGraphicsPipeline != nullptr) {
        if (activeGraphicsPipeline->topology != activeTopology) {
            commandList->IASetPrimitiveTopology(D3D12_PRIMITIVE_TOPOLOGY(activeGraphicsPipeline->topology));
            activeTopology = activeGraphicsPipeline->topology;
        }
        if (activeGraphicsPipeline->stencilReference != activeStencilReference) {
            commandList->OMSetStencilRef(activeGraphicsPipeline->stencilReference);
            activeStencilReference = activeGraphicsPipeline->stencilReference;
        }
    }
    applyFramebufferSamplePositions();
}

void D3D12CommandList::drawInstanced(uint32_t vertexCountPerInstance, uint32_t instanceCount,
                                     uint32_t startVertexLocation, uint32_t startInstanceLocation) {
    prepareDraw();
    commandList->DrawInstanced(vertexCountPerInstance, instanceCount, startVertexLocation, startInstanceLocation);
}

void D3D12CommandList::drawIndexedInstanced(uint32_t indexCountPerInstance, uint32_t instanceCount,
                                            uint32_t startIndexLocation, int32_t baseVertexLocation,
                                            uint32_t startInstanceLocation) {
    prepareDraw();
    commandList->DrawIndexedInstanced(indexCountPerInstance, instanceCount, startIndexLocation, baseVertexLocation,
                                      startInstanceLocation);
}

void D3D12CommandList::setPipeline(const RenderPipeline* pipeline) {
    const auto* d3dPipeline = static_cast<const D3D12Pipeline*>(pipeline);
    switch (d3dPipeline->type) {
        case D3D12PipelineType::COMPUTE:
            commandList->SetPipelineState(static_cast<const D3D12ComputePipeline*>(pipeline)->pipelineState);
            break;
        case D3D12PipelineType::GRAPHICS:
            activeGraphicsPipeline = static_cast<const D3D12GraphicsPipeline*>(pipeline);
            commandList->SetPipelineState(activeGraphicsPipeline->pipelineState);
            break;
        case D3D12PipelineType::RAYTRACING:
            if (commandList4 != nullptr) {
                commandList4->SetPipelineState1(static_cast<const D3D12RaytracingPipeline*>(pipeline)->stateObject);
            }
            break;
    }
}

void D3D12CommandList::setComputePipelineLayout(const RenderPipelineLayout* layout) {
    activeComputePipelineLayout = static_cast<const D3D12PipelineLayout*>(layout);
    commandList->SetComputeRootSignature(activeComputePipelineLayout->rootSignature);
}

void D3D12CommandList::setGraphicsPipelineLayout(const RenderPipelineLayout* layout) {
    activeGraphicsPipelineLayout = static_cast<const D3D12PipelineLayout*>(layout);
    commandList->SetGraphicsRootSignature(activeGraphicsPipelineLayout->rootSignature);
}

void D3D12CommandList::pushConstants(const D3D12PipelineLayout* layout, bool compute, uint32_t rangeIndex,
                                     const void* data, uint32_t offset, uint32_t size) {
    if (layout == nullptr || rangeIndex >= layout->plan.pushConstantRanges.size()) {
        return;
    }
    const uint32_t bytes = size != 0 ? size : layout->plan.pushConstantRanges[rangeIndex].size;
    const UINT values = (bytes + 3) / 4;
    const UINT destination = (offset + 3) / 4;
    if (compute) {
        commandList->SetComputeRoot32BitConstants(rangeIndex, values, data, destination);
    } else {
        commandList->SetGraphicsRoot32BitConstants(rangeIndex, values, data, destination);
    }
}

void D3D12CommandList::setComputePushConstants(uint32_t rangeIndex, const void* data, uint32_t offset, uint32_t size) {
    pushConstants(activeComputePipelineLayout, true, rangeIndex, data, offset, size);
}

void D3D12CommandList::setGraphicsPushConstants(uint32_t rangeIndex, const void* data, uint32_t offset, uint32_t size) {
    pushConstants(activeGraphicsPipelineLayout, false, rangeIndex, data, offset, size);
}

void D3D12CommandList::bindDescriptorHeaps() {
    if (!descriptorHeapsSet) {
        D3D12Device* device = queue->device;
        ID3D12DescriptorHeap* heaps[] = {device->descriptorHeapAllocator->heap, device->samplerHeapAllocator->heap};
        commandList->SetDescriptorHeaps(2, heaps);
        descriptorHeapsSet = true;
    }
}

void D3D12CommandList::bindDescriptorSet(const D3D12PipelineLayout* layout, bool compute, RenderDescriptorSet* set,
                                         uint32_t index) {
    if (layout == nullptr || index >= layout->plan.setCount) {
        return;
    }
    bindDescriptorHeaps();
    const auto* d3dSet = static_cast<const D3D12DescriptorSet*>(set);
    D3D12Device* device = queue->device;
    const auto bind = [&](uint32_t root, D3D12_GPU_DESCRIPTOR_HANDLE handle) {
        if (compute) {
            commandList->SetComputeRootDescriptorTable(root, handle);
        } else {
            commandList->SetGraphicsRootDescriptorTable(root, handle);
        }
    };
    if (d3dSet->cbvSrvUavCount > 0) {
        bind(layout->plan.setTableRootIndices[index],
             device->descriptorHeapAllocator->gpuHandle(d3dSet->cbvSrvUavOffset));
    }
    if (d3dSet->samplerCount > 0) {
        bind(layout->plan.setSamplerTableRootIndices[index],
             device->samplerHeapAllocator->gpuHandle(d3dSet->samplerOffset));
    }
}

void D3D12CommandList::setComputeDescriptorSet(RenderDescriptorSet* descriptorSet, uint32_t setIndex) {
    bindDescriptorSet(activeComputePipelineLayout, true, descriptorSet, setIndex);
}

void D3D12CommandList::setGraphicsDescriptorSet(RenderDescriptorSet* descriptorSet, uint32_t setIndex) {
    bindDescriptorSet(activeGraphicsPipelineLayout, false, descriptorSet, setIndex);
}

void D3D12CommandList::setGraphicsRootDescriptor(RenderBufferReference bufferReference, uint32_t rootDescriptorIndex) {
    const D3D12PipelineLayout* layout = activeGraphicsPipelineLayout;
    if (layout == nullptr || rootDescriptorIndex >= layout->plan.rootDescriptorRootIndices.size()) {
        return;
    }
    const auto [root, type] = layout->plan.rootDescriptorRootIndices[rootDescriptorIndex];
    const uint64_t address = d3d12_command_list::address(bufferReference);
    switch (type) {
        case RenderRootDescriptorType::CONSTANT_BUFFER:
            commandList->SetGraphicsRootConstantBufferView(root, address);
            break;
        case RenderRootDescriptorType::SHADER_RESOURCE:
            commandList->SetGraphicsRootShaderResourceView(root, address);
            break;
        case RenderRootDescriptorType::UNORDERED_ACCESS:
            commandList->SetGraphicsRootUnorderedAccessView(root, address);
            break;
        default:
            break;
    }
}

void D3D12CommandList::setIndexBuffer(const RenderIndexBufferView* view) {
    if (view == nullptr) {
        commandList->IASetIndexBuffer(nullptr);
        return;
    }
    const D3D12_INDEX_BUFFER_VIEW d3dView = {d3d12_command_list::address(view->buffer), view->size,
                                             DXGI_FORMAT(d3d12DxgiFormat(view->format))};
    commandList->IASetIndexBuffer(&d3dView);
}

void D3D12CommandList::setVertexBuffers(uint32_t startSlot, const RenderVertexBufferView* views, uint32_t viewCount,
                                        const RenderInputSlot* inputSlots) {
    if (views == nullptr) {
        commandList->IASetVertexBuffers(startSlot, viewCount, nullptr);
        return;
    }
    auto& scratch = *d3d12_command_list::vertexViewScratch;
    scratch.clear();
    for (uint32_t i = 0; i < viewCount; ++i) {
        uint32_t stride = 0;
        for (uint32_t s = 0; inputSlots != nullptr && s < viewCount; ++s) {
            if (inputSlots[s].index == startSlot + i) {
                stride = inputSlots[s].stride;
                break;
            }
        }
        scratch.push_back({d3d12_command_list::address(views[i].buffer), views[i].size, stride});
    }
    commandList->IASetVertexBuffers(startSlot, viewCount, scratch.data());
}

void D3D12CommandList::setViewports(const RenderViewport* viewports, uint32_t count) {
    auto& scratch = *d3d12_command_list::viewportScratch;
    scratch.clear();
    for (uint32_t i = 0; i < std::max<uint32_t>(count, 1); ++i) {
        const RenderViewport& v = viewports[i];
        scratch.push_back({v.x, v.y, v.width, v.height, v.minDepth, v.maxDepth});
    }
    commandList->RSSetViewports(UINT(scratch.size()), scratch.data());
}

void D3D12CommandList::setScissors(const RenderRect* scissorRects, uint32_t count) {
    const uint32_t n = std::max<uint32_t>(count, 1);
    commandList->RSSetScissorRects(n, d3d12_command_list::rects(scissorRects, n));
}

void D3D12CommandList::setFramebuffer(const RenderFramebuffer* framebuffer) {
    targetFramebufferSamplePositionsSet = false;
    targetFramebuffer = static_cast<const D3D12Framebuffer*>(framebuffer);
    if (targetFramebuffer == nullptr) {
        commandList->OMSetRenderTargets(0, nullptr, FALSE, nullptr);
        return;
    }
    const auto& colors = targetFramebuffer->colorHandles;
    commandList->OMSetRenderTargets(
        UINT(colors.size()), colors.empty() ? nullptr : colors.data(), FALSE,
        targetFramebuffer->depthTarget != nullptr ? &targetFramebuffer->depthHandle : nullptr);
}

void D3D12CommandList::clearColor(uint32_t attachmentIndex, RenderColor colorValue, const RenderRect* clearRects,
                                  uint32_t clearRectsCount) {
    if (targetFramebuffer == nullptr || attachmentIndex >= targetFramebuffer->colorHandles.size()) {
        return;
    }
    applyFramebufferSamplePositions();
    const float color[4] = {colorValue.r, colorValue.g, colorValue.b, colorValue.a};
    commandList->ClearRenderTargetView(
        targetFramebuffer->colorHandles[attachmentIndex], color, clearRectsCount,
        clearRectsCount > 0 ? d3d12_command_list::rects(clearRects, clearRectsCount) : nullptr);
}

void D3D12CommandList::clearDepth(bool clearDepth, bool clearStencil, float depthValue, uint32_t stencilValue,
                                  const RenderRect* clearRects, uint32_t clearRectsCount) {
    if (targetFramebuffer == nullptr || targetFramebuffer->depthTarget == nullptr) {
        return;
    }
    applyFramebufferSamplePositions();
    const D3D12_CLEAR_FLAGS flags =
        D3D12_CLEAR_FLAGS((clearDepth ? D3D12_CLEAR_FLAG_DEPTH : 0) | (clearStencil ? D3D12_CLEAR_FLAG_STENCIL : 0));
    commandList->ClearDepthStencilView(
        targetFramebuffer->depthHandle, flags, depthValue, UINT8(stencilValue & 0xFF), clearRectsCount,
        clearRectsCount > 0 ? d3d12_command_list::rects(clearRects, clearRectsCount) : nullptr);
}

void D3D12CommandList::copyBufferRegion(RenderBufferReference dstBuffer, RenderBufferReference srcBuffer,
                                        uint64_t size) {
    using namespace d3d12_command_list;
    commandList->CopyBufferRegion(resourceOf(dstBuffer), dstBuffer.offset, resourceOf(srcBuffer), srcBuffer.offset,
                                  size);
}

void D3D12CommandList::copyTextureRegion(const RenderTextureCopyLocation& dstLocation,
                                         const RenderTextureCopyLocation& srcLocation, uint32_t dstX, uint32_t dstY,
                                         uint32_t dstZ, const RenderBox* srcBox) {
    const D3D12_TEXTURE_COPY_LOCATION dst = d3d12_command_list::copyLocation(dstLocation);
    const D3D12_TEXTURE_COPY_LOCATION src = d3d12_command_list::copyLocation(srcLocation);
    D3D12_BOX box = {};
    if (srcBox != nullptr) {
        box = {UINT(srcBox->left),  UINT(srcBox->top),    UINT(srcBox->front),
               UINT(srcBox->right), UINT(srcBox->bottom), UINT(srcBox->back)};
    }
    const bool toTexture = dstLocation.type == RenderTextureCopyType::SUBRESOURCE && dstLocation.texture != nullptr;
    if (toTexture) {
        applySamplePositions(static_cast<const D3D12Texture*>(dstLocation.texture));
    }
    commandList->CopyTextureRegion(&dst, dstX, dstY, dstZ, &src, srcBox != nullptr ? &box : nullptr);
    if (toTexture) {
        resetSamplePositions();
    }
}

void D3D12CommandList::copyBuffer(const RenderBuffer* dstBuffer, const RenderBuffer* srcBuffer) {
    commandList->CopyResource(static_cast<const D3D12Buffer*>(dstBuffer)->resource,
                              static_cast<const D3D12Buffer*>(srcBuffer)->resource);
}

void D3D12CommandList::copyTexture(const RenderTexture* dstTexture, const RenderTexture* srcTexture) {
    const auto* dst = static_cast<const D3D12Texture*>(dstTexture);
    applySamplePositions(dst);
    commandList->CopyResource(dst->resource, static_cast<const D3D12Texture*>(srcTexture)->resource);
    resetSamplePositions();
}

void D3D12CommandList::resolveTexture(const RenderTexture* dstTexture, const RenderTexture* srcTexture) {
    const auto* dst = static_cast<const D3D12Texture*>(dstTexture);
    applySamplePositions(dst);
    commandList->ResolveSubresource(dst->resource, 0, static_cast<const D3D12Texture*>(srcTexture)->resource, 0,
                                    DXGI_FORMAT(d3d12DxgiFormat(dst->desc.format)));
    resetSamplePositions();
}

void D3D12CommandList::resolveTextureRegion(const RenderTexture* dstTexture, uint32_t dstX, uint32_t dstY,
                                            const RenderTexture* srcTexture, const RenderRect* srcRect,
                                            RenderResolveMode resolveMode) {
    if (commandList1 == nullptr) {
        return;
    }
    const auto* dst = static_cast<const D3D12Texture*>(dstTexture);
    applySamplePositions(dst);
    D3D12_RECT rect = {};
    if (srcRect != nullptr) {
        rect = {srcRect->left, srcRect->top, srcRect->right, srcRect->bottom};
    }
    const D3D12_RESOLVE_MODE mode = resolveMode == RenderResolveMode::MIN   ? D3D12_RESOLVE_MODE_MIN
                                    : resolveMode == RenderResolveMode::MAX ? D3D12_RESOLVE_MODE_MAX
                                                                            : D3D12_RESOLVE_MODE_AVERAGE;
    commandList1->ResolveSubresourceRegion(
        dst->resource, 0, dstX, dstY, static_cast<const D3D12Texture*>(srcTexture)->resource, 0,
        srcRect != nullptr ? &rect : nullptr, DXGI_FORMAT(d3d12DxgiFormat(dst->desc.format)), mode);
    resetSamplePositions();
}

void D3D12CommandList::buildBottomLevelAS(const RenderAccelerationStructure* dstAccelerationStructure,
                                          RenderBufferReference scratchBuffer,
                                          const RenderBottomLevelASBuildInfo& buildInfo) {
    if (commandList4 == nullptr) {
        return;
    }
    D3D12_BUILD_RAYTRACING_ACCELERATION_STRUCTURE_DESC desc = {};
    desc.DestAccelerationStructureData =
        static_cast<const D3D12AccelerationStructure*>(dstAccelerationStructure)->address();
    desc.ScratchAccelerationStructureData = d3d12_command_list::address(scratchBuffer);
    desc.Inputs.Type = D3D12_RAYTRACING_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL;
    desc.Inputs.Flags = D3D12_RAYTRACING_ACCELERATION_STRUCTURE_BUILD_FLAGS(
        d3d12BuildFlags(buildInfo.preferFastBuild, buildInfo.preferFastTrace));
    desc.Inputs.NumDescs = buildInfo.meshCount;
    desc.Inputs.DescsLayout = D3D12_ELEMENTS_LAYOUT_ARRAY;
    desc.Inputs.pGeometryDescs = reinterpret_cast<const D3D12_RAYTRACING_GEOMETRY_DESC*>(buildInfo.buildData.data());
    commandList4->BuildRaytracingAccelerationStructure(&desc, 0, nullptr);
}

void D3D12CommandList::buildTopLevelAS(const RenderAccelerationStructure* dstAccelerationStructure,
                                       RenderBufferReference scratchBuffer, RenderBufferReference instancesBuffer,
                                       const RenderTopLevelASBuildInfo& buildInfo) {
    if (commandList4 == nullptr) {
        return;
    }
    D3D12_BUILD_RAYTRACING_ACCELERATION_STRUCTURE_DESC desc = {};
    desc.DestAccelerationStructureData =
        static_cast<const D3D12AccelerationStructure*>(dstAccelerationStructure)->address();
    desc.ScratchAccelerationStructureData = d3d12_command_list::address(scratchBuffer);
    desc.Inputs.Type = D3D12_RAYTRACING_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL;
    desc.Inputs.Flags = D3D12_RAYTRACING_ACCELERATION_STRUCTURE_BUILD_FLAGS(
        d3d12BuildFlags(buildInfo.preferFastBuild, buildInfo.preferFastTrace));
    desc.Inputs.NumDescs = buildInfo.instanceCount;
    desc.Inputs.DescsLayout = D3D12_ELEMENTS_LAYOUT_ARRAY;
    desc.Inputs.InstanceDescs = d3d12_command_list::address(instancesBuffer);
    commandList4->BuildRaytracingAccelerationStructure(&desc, 0, nullptr);
}

void D3D12CommandList::discardTexture(const RenderTexture* texture) {
    commandList->DiscardResource(static_cast<const D3D12Texture*>(texture)->resource, nullptr);
}

void D3D12CommandList::writeTimestamp(const RenderQueryPool* queryPool, uint32_t queryIndex) {
    const auto* pool = static_cast<const D3D12QueryPool*>(queryPool);
    if (pool->queryHeap == nullptr || pool->readbackBuffer == nullptr) {
        return;
    }
    commandList->EndQuery(pool->queryHeap, D3D12_QUERY_TYPE_TIMESTAMP, queryIndex);
    commandList->ResolveQueryData(pool->queryHeap, D3D12_QUERY_TYPE_TIMESTAMP, queryIndex, 1,
                                  static_cast<const D3D12Buffer*>(pool->readbackBuffer.get())->resource,
                                  uint64_t(queryIndex) * 8);
}

}  // namespace rhi
