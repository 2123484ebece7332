#include "rhi/vulkan/vulkan_command_list.h"

#include <algorithm>
#include <vector>

#include "platform/thread_scratch.h"
#include "rhi/vulkan/vulkan_descriptors.h"
#include "rhi/vulkan/vulkan_device.h"
#include "rhi/vulkan/vulkan_mapping.h"
#include "rhi/vulkan/vulkan_pipelines.h"
#include "rhi/vulkan/vulkan_queue.h"
#include "rhi/vulkan/vulkan_resources.h"
#include "vulkan_report.h"

namespace rhi {

namespace {

constexpr VkShaderStageFlags computeStages = VK_SHADER_STAGE_COMPUTE_BIT;
constexpr VkShaderStageFlags graphicsStages = VK_SHADER_STAGE_ALL_GRAPHICS;
constexpr VkShaderStageFlags raytracingStages = VK_SHADER_STAGE_RAYGEN_BIT_KHR | VK_SHADER_STAGE_ANY_HIT_BIT_KHR |
                                                VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR | VK_SHADER_STAGE_MISS_BIT_KHR |
                                                VK_SHADER_STAGE_INTERSECTION_BIT_KHR | VK_SHADER_STAGE_CALLABLE_BIT_KHR;

VkRect2D toVkRect(const RenderRect& rect) {
    return {{rect.left, rect.top},
            {static_cast<uint32_t>(std::max(rect.right - rect.left, 0)),
             static_cast<uint32_t>(std::max(rect.bottom - rect.top, 0))}};
}

VkExtent3D mipExtentOf(const VulkanTexture* texture, uint32_t mip) {
    const RenderTextureDesc& desc = texture->desc;
    const bool is3D = desc.dimension == RenderTextureDimension::TEXTURE_3D;
    const bool is1D = desc.dimension == RenderTextureDimension::TEXTURE_1D;
    return {std::max(desc.width >> mip, 1u), is1D ? 1u : std::max(desc.height >> mip, 1u),
            is3D ? std::max(desc.depth >> mip, 1u) : 1u};
}

VkImageSubresourceLayers layersOf(const VulkanTexture* texture, uint32_t mip, uint32_t layer) {
    return {aspectOf(texture->desc.format, texture->desc.flags), mip, layer, 1};
}

}  // namespace

VkPipelineStageFlags toVkPipelineStages(RenderBarrierStages stages, const RenderDeviceCapabilities& capabilities) {
    VkPipelineStageFlags flags = 0;
    if (stages & RenderBarrierStage::GRAPHICS) {
        flags |= VK_PIPELINE_STAGE_DRAW_INDIRECT_BIT | VK_PIPELINE_STAGE_VERTEX_INPUT_BIT |
                 VK_PIPELINE_STAGE_VERTEX_SHADER_BIT | VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT |
                 VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT |
                 VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
        if (capabilities.geometryShader)
            flags |= VK_PIPELINE_STAGE_GEOMETRY_SHADER_BIT;
    }
    if (stages & RenderBarrierStage::COMPUTE) {
        flags |= VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT;
        if (capabilities.raytracing) {
            flags |=
                VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR | VK_PIPELINE_STAGE_ACCELERATION_STRUCTURE_BUILD_BIT_KHR;
        }
    }
    if (stages & RenderBarrierStage::COPY) {
        flags |= VK_PIPELINE_STAGE_TRANSFER_BIT | VK_PIPELINE_STAGE_HOST_BIT;
    }
    return flags;
}

VulkanCommandList::VulkanCommandList(VulkanCommandQueue* queue) : commandQueue(queue), device(queue->device) {
    VkCommandPoolCreateInfo poolInfo{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
    poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    poolInfo.queueFamilyIndex = queue->familyIndex;
    VkResult result = vkCreateCommandPool(device->vk, &poolInfo, nullptr, &commandPool);
    if (result != VK_SUCCESS) {
        commandPool = VK_NULL_HANDLE;
        reportFailure("vkCreateCommandPool", result);
        return;
    }
    VkCommandBufferAllocateInfo allocateInfo{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
    allocateInfo.commandPool = commandPool;
    allocateInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocateInfo.commandBufferCount = 1;
    result = vkAllocateCommandBuffers(device->vk, &allocateInfo, &vk);
    if (result != VK_SUCCESS) {
        vk = VK_NULL_HANDLE;
        reportFailure("vkAllocateCommandBuffers", result);
    }
}

VulkanCommandList::~VulkanCommandList() {
    if (vk != VK_NULL_HANDLE) {
        vkFreeCommandBuffers(device->vk, commandPool, 1, &vk);
    }
    if (commandPool != VK_NULL_HANDLE) {
        vkDestroyCommandPool(device->vk, commandPool, nullptr);
    }
}

void VulkanCommandList::begin() {
    vkResetCommandBuffer(vk, 0);
    VkCommandBufferBeginInfo info{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    info.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    const VkResult result = vkBeginCommandBuffer(vk, &info);
    if (result != VK_SUCCESS) {
        reportFailure("vkBeginCommandBuffer", result);
    }
}

void VulkanCommandList::end() {
    closeRenderPass();
    const VkResult result = vkEndCommandBuffer(vk);
    if (result != VK_SUCCESS) {
        reportFailure("vkEndCommandBuffer", result);
        return;
    }
    targetFramebuffer = nullptr;
    computePipelineLayout = nullptr;
    graphicsPipelineLayout = nullptr;
    raytracingPipelineLayout = nullptr;
}

void VulkanCommandList::openRenderPass() {
    if (activeRenderPass != VK_NULL_HANDLE || targetFramebuffer == nullptr) {
        return;
    }
    VkRenderPassBeginInfo info{VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO};
    info.renderPass = targetFramebuffer->renderPass;
    info.framebuffer = targetFramebuffer->vk;
    info.renderArea = {{0, 0}, {targetFramebuffer->width, targetFramebuffer->height}};
    vkCmdBeginRenderPass(vk, &info, VK_SUBPASS_CONTENTS_INLINE);
    activeRenderPass = targetFramebuffer->renderPass;
}

void VulkanCommandList::closeRenderPass() {
    if (activeRenderPass != VK_NULL_HANDLE) {
        if (targetFramebuffer->storesReadOnlyDepth) {
            const VkSubpassDependency sampled = sampledDepthDependency();
            vkCmdPipelineBarrier(vk, sampled.srcStageMask, sampled.dstStageMask, sampled.dependencyFlags, 0, nullptr, 0,
                                 nullptr, 0, nullptr);
        }
        vkCmdEndRenderPass(vk);
        activeRenderPass = VK_NULL_HANDLE;
    }
}

void VulkanCommandList::barriers(RenderBarrierStages stages, const RenderBufferBarrier* bufferBarriers,
                                 uint32_t bufferBarriersCount, const RenderTextureBarrier* textureBarriers,
                                 uint32_t textureBarriersCount) {
    if (bufferBarriersCount == 0 && textureBarriersCount == 0) {
        return;
    }
    closeRenderPass();
    thread_local platform::ThreadScratch<std::vector<VkBufferMemoryBarrier>> bufferScratchPerThread;
    std::vector<VkBufferMemoryBarrier>& bufferScratch = bufferScratchPerThread.get();
    thread_local platform::ThreadScratch<std::vector<VkImageMemoryBarrier>> imageScratchPerThread;
    std::vector<VkImageMemoryBarrier>& imageScratch = imageScratchPerThread.get();
    bufferScratch.clear();
    imageScratch.clear();
    const RenderDeviceCapabilities& capabilities = device->capabilities;
    const VkPipelineStageFlags destination = toVkPipelineStages(stages, capabilities);
    VkPipelineStageFlags source = VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT;
    constexpr VkAccessFlags allAccess = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
    for (uint32_t i = 0; i < bufferBarriersCount; i++) {
        auto* buffer = static_cast<VulkanBuffer*>(bufferBarriers[i].buffer);
        VkBufferMemoryBarrier barrier{VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER};
        barrier.srcAccessMask = allAccess;
        barrier.dstAccessMask = allAccess;
        barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.buffer = buffer->vk;
        barrier.offset = 0;
        barrier.size = buffer->desc.size;
        bufferScratch.push_back(barrier);
        // Buffers have no layout to establish, so callers use them before their first barrier;
        // those uses ran in stages no barrier named, and only all commands cover them.
        source |= buffer->barrierStages == RenderBarrierStage::NONE
                      ? VkPipelineStageFlags(VK_PIPELINE_STAGE_ALL_COMMANDS_BIT)
                      : toVkPipelineStages(buffer->barrierStages, capabilities);
        buffer->barrierStages = stages;
    }
    for (uint32_t i = 0; i < textureBarriersCount; i++) {
        auto* texture = static_cast<VulkanTexture*>(textureBarriers[i].texture);
        VkImageMemoryBarrier barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
        barrier.srcAccessMask = allAccess;
        barrier.dstAccessMask = allAccess;
        barrier.oldLayout = toVk(texture->textureLayout);
        barrier.newLayout = toVk(textureBarriers[i].layout);
        barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.image = texture->vk;
        barrier.subresourceRange = texture->subresourceRange;
        barrier.subresourceRange.aspectMask = aspectOf(texture->desc.format, texture->desc.flags);
        barrier.subresourceRange.levelCount = VK_REMAINING_MIP_LEVELS;
        barrier.subresourceRange.layerCount = VK_REMAINING_ARRAY_LAYERS;
        imageScratch.push_back(barrier);
        source |= toVkPipelineStages(texture->barrierStages, capabilities);
        texture->textureLayout = textureBarriers[i].layout;
        texture->barrierStages = stages;
    }
    vkCmdPipelineBarrier(vk, source, destination | VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, 0, 0, nullptr,
                         static_cast<uint32_t>(bufferScratch.size()), bufferScratch.data(),
                         static_cast<uint32_t>(imageScratch.size()), imageScratch.data());
}

void VulkanCommandList::dispatch(uint32_t x, uint32_t y, uint32_t z) { vkCmdDispatch(vk, x, y, z); }

void VulkanCommandList::drawInstanced(uint32_t vertexCountPerInstance, uint32_t instanceCount,
                                      uint32_t startVertexLocation, uint32_t startInstanceLocation) {
    openRenderPass();
    vkCmdDraw(vk, vertexCountPerInstance, instanceCount, startVertexLocation, startInstanceLocation);
}

void VulkanCommandList::drawIndexedInstanced(uint32_t indexCountPerInstance, uint32_t instanceCount,
                                             uint32_t startIndexLocation, int32_t baseVertexLocation,
                                             uint32_t startInstanceLocation) {
    openRenderPass();
    vkCmdDrawIndexed(vk, indexCountPerInstance, instanceCount, startIndexLocation, baseVertexLocation,
                     startInstanceLocation);
}

void VulkanCommandList::setPipeline(const RenderPipeline* pipeline) {
    const auto* vulkanPipeline = static_cast<const VulkanPipeline*>(pipeline);
    if (vulkanPipeline == nullptr || !vulkanPipeline->isValid()) {
        return;
    }
    VkPipelineBindPoint bindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    if (vulkanPipeline->type == VulkanPipelineType::COMPUTE)
        bindPoint = VK_PIPELINE_BIND_POINT_COMPUTE;
    if (vulkanPipeline->type == VulkanPipelineType::RAYTRACING)
        bindPoint = VK_PIPELINE_BIND_POINT_RAY_TRACING_KHR;
    vkCmdBindPipeline(vk, bindPoint, vulkanPipeline->vk);
}

void VulkanCommandList::setComputePipelineLayout(const RenderPipelineLayout* layout) {
    computePipelineLayout = static_cast<const VulkanPipelineLayout*>(layout);
}

void VulkanCommandList::setGraphicsPipelineLayout(const RenderPipelineLayout* layout) {
    graphicsPipelineLayout = static_cast<const VulkanPipelineLayout*>(layout);
}

void VulkanCommandList::setRaytracingPipelineLayout(const RenderPipelineLayout* layout) {
    raytracingPipelineLayout = static_cast<const VulkanPipelineLayout*>(layout);
}

void VulkanCommandList::pushConstants(const VulkanPipelineLayout* layout, VkShaderStageFlags stageMask,
                                      uint32_t rangeIndex, const void* data, uint32_t offset, uint32_t size) {
    if (layout == nullptr || rangeIndex >= layout->pushConstantRanges.size()) {
        return;
    }
    const VkPushConstantRange& range = layout->pushConstantRanges[rangeIndex];
    vkCmdPushConstants(vk, layout->vk, range.stageFlags & stageMask, range.offset + offset,
                       size != 0 ? size : range.size, data);
}

void VulkanCommandList::setComputePushConstants(uint32_t rangeIndex, const void* data, uint32_t offset, uint32_t size) {
    pushConstants(computePipelineLayout, computeStages, rangeIndex, data, offset, size);
}

void VulkanCommandList::setGraphicsPushConstants(uint32_t rangeIndex, const void* data, uint32_t offset,
                                                 uint32_t size) {
    pushConstants(graphicsPipelineLayout, graphicsStages, rangeIndex, data, offset, size);
}

void VulkanCommandList::setRaytracingPushConstants(uint32_t rangeIndex, const void* data, uint32_t offset,
                                                   uint32_t size) {
    pushConstants(raytracingPipelineLayout, raytracingStages, rangeIndex, data, offset, size);
}

void VulkanCommandList::bindDescriptorSet(VkPipelineBindPoint bindPoint, const VulkanPipelineLayout* layout,
                                          RenderDescriptorSet* descriptorSet, uint32_t setIndex) {
    if (layout == nullptr || descriptorSet == nullptr) {
        return;
    }
    const VkDescriptorSet set = static_cast<VulkanDescriptorSet*>(descriptorSet)->vk;
    vkCmdBindDescriptorSets(vk, bindPoint, layout->vk, setIndex, 1, &set, 0, nullptr);
}

void VulkanCommandList::setComputeDescriptorSet(RenderDescriptorSet* descriptorSet, uint32_t setIndex) {
    bindDescriptorSet(VK_PIPELINE_BIND_POINT_COMPUTE, computePipelineLayout, descriptorSet, setIndex);
}

void VulkanCommandList::setGraphicsDescriptorSet(RenderDescriptorSet* descriptorSet, uint32_t setIndex) {
    bindDescriptorSet(VK_PIPELINE_BIND_POINT_GRAPHICS, graphicsPipelineLayout, descriptorSet, setIndex);
}

void VulkanCommandList::setRaytracingDescriptorSet(RenderDescriptorSet* descriptorSet, uint32_t setIndex) {
    bindDescriptorSet(VK_PIPELINE_BIND_POINT_RAY_TRACING_KHR, raytracingPipelineLayout, descriptorSet, setIndex);
}

void VulkanCommandList::setIndexBuffer(const RenderIndexBufferView* view) {
    if (view == nullptr) {
        return;
    }
    const auto* buffer = static_cast<const VulkanBuffer*>(view->buffer.ref);
    VkIndexType type = VK_INDEX_TYPE_UINT32;
    if (view->format == RenderFormat::R16_UINT)
        type = VK_INDEX_TYPE_UINT16;
    if (view->format == RenderFormat::R8_UINT)
        type = VK_INDEX_TYPE_UINT8_EXT;
    vkCmdBindIndexBuffer(vk, buffer != nullptr ? buffer->vk : VK_NULL_HANDLE, view->buffer.offset, type);
}

void VulkanCommandList::setVertexBuffers(uint32_t startSlot, const RenderVertexBufferView* views, uint32_t viewCount,
                                         const RenderInputSlot*) {
    if (views == nullptr || viewCount == 0) {
        return;
    }
    thread_local platform::ThreadScratch<std::vector<VkBuffer>> buffersPerThread;
    std::vector<VkBuffer>& buffers = buffersPerThread.get();
    thread_local platform::ThreadScratch<std::vector<VkDeviceSize>> offsetsPerThread;
    std::vector<VkDeviceSize>& offsets = offsetsPerThread.get();
    buffers.clear();
    offsets.clear();
    const VkBuffer fallback = device->nullBuffer != nullptr ? device->nullBuffer->vk : VK_NULL_HANDLE;
    for (uint32_t i = 0; i < viewCount; i++) {
        const auto* buffer = static_cast<const VulkanBuffer*>(views[i].buffer.ref);
        buffers.push_back(buffer != nullptr ? buffer->vk : fallback);
        offsets.push_back(buffer != nullptr ? views[i].buffer.offset : 0);
    }
    vkCmdBindVertexBuffers(vk, startSlot, viewCount, buffers.data(), offsets.data());
}

void VulkanCommandList::setViewports(const RenderViewport* viewports, uint32_t count) {
    if (viewports == nullptr || count == 0) {
        return;
    }
    if (count == 1) {
        const VkViewport viewport{viewports->x,      viewports->y,        viewports->width,
                                  viewports->height, viewports->minDepth, viewports->maxDepth};
        vkCmdSetViewport(vk, 0, 1, &viewport);
        return;
    }
    thread_local platform::ThreadScratch<std::vector<VkViewport>> scratchPerThread;
    std::vector<VkViewport>& scratch = scratchPerThread.get();
    scratch.clear();
    for (uint32_t i = 0; i < count; i++) {
        const RenderViewport& v = viewports[i];
        scratch.push_back({v.x, v.y, v.width, v.height, v.minDepth, v.maxDepth});
    }
    vkCmdSetViewport(vk, 0, count, scratch.data());
}

void VulkanCommandList::setScissors(const RenderRect* scissorRects, uint32_t count) {
    if (scissorRects == nullptr || count == 0) {
        return;
    }
    if (count == 1) {
        const VkRect2D rect = toVkRect(*scissorRects);
        vkCmdSetScissor(vk, 0, 1, &rect);
        return;
    }
    thread_local platform::ThreadScratch<std::vector<VkRect2D>> scratchPerThread;
    std::vector<VkRect2D>& scratch = scratchPerThread.get();
    scratch.clear();
    for (uint32_t i = 0; i < count; i++) {
        scratch.push_back(toVkRect(scissorRects[i]));
    }
    vkCmdSetScissor(vk, 0, count, scratch.data());
}

void VulkanCommandList::setFramebuffer(const RenderFramebuffer* framebuffer) {
    closeRenderPass();
    targetFramebuffer = static_cast<const VulkanFramebuffer*>(framebuffer);
}

void VulkanCommandList::setDepthBias(float depthBias, float depthBiasClamp, float slopeScaledDepthBias) {
    vkCmdSetDepthBias(vk, depthBias, depthBiasClamp, slopeScaledDepthBias);
}

void VulkanCommandList::clearAttachment(const VkClearAttachment& attachment, const RenderRect* rects,
                                        uint32_t rectCount) {
    if (targetFramebuffer == nullptr) {
        return;
    }
    openRenderPass();
    thread_local platform::ThreadScratch<std::vector<VkClearRect>> scratchPerThread;
    std::vector<VkClearRect>& scratch = scratchPerThread.get();
    scratch.clear();
    for (uint32_t i = 0; i < rectCount; i++) {
        scratch.push_back({toVkRect(rects[i]), 0, 1});
    }
    if (rectCount == 0) {
        scratch.push_back({{{0, 0}, {targetFramebuffer->width, targetFramebuffer->height}}, 0, 1});
    }
    vkCmdClearAttachments(vk, 1, &attachment, static_cast<uint32_t>(scratch.size()), scratch.data());
}

void VulkanCommandList::clearColor(uint32_t attachmentIndex, RenderColor colorValue, const RenderRect* clearRects,
                                   uint32_t clearRectsCount) {
    VkClearAttachment attachment{};
    attachment.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
    attachment.colorAttachment = attachmentIndex;
    attachment.clearValue.color = {{colorValue.r, colorValue.g, colorValue.b, colorValue.a}};
    clearAttachment(attachment, clearRects, clearRectsCount);
}

void VulkanCommandList::clearDepth(bool clearDepth, bool clearStencil, float depthValue, uint32_t stencilValue,
                                   const RenderRect* clearRects, uint32_t clearRectsCount) {
    VkClearAttachment attachment{};
    if (clearDepth)
        attachment.aspectMask |= VK_IMAGE_ASPECT_DEPTH_BIT;
    if (clearStencil)
        attachment.aspectMask |= VK_IMAGE_ASPECT_STENCIL_BIT;
    if (attachment.aspectMask == 0) {
        return;
    }
    attachment.clearValue.depthStencil = {depthValue, stencilValue & 0xFF};
    clearAttachment(attachment, clearRects, clearRectsCount);
}

void VulkanCommandList::readbackBarrier(const RenderBuffer* dstBuffer, uint64_t offset, uint64_t size) {
    const auto* buffer = static_cast<const VulkanBuffer*>(dstBuffer);
    if (buffer->desc.heapType != RenderHeapType::READBACK) {
        return;
    }
    VkBufferMemoryBarrier barrier{VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER};
    barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    barrier.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.buffer = buffer->vk;
    barrier.offset = offset;
    barrier.size = size;
    vkCmdPipelineBarrier(vk, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 0, nullptr, 1, &barrier, 0,
                         nullptr);
}

void VulkanCommandList::copyBufferRegion(RenderBufferReference dstBuffer, RenderBufferReference srcBuffer,
                                         uint64_t size) {
    closeRenderPass();
    const VkBufferCopy region{srcBuffer.offset, dstBuffer.offset, size};
    vkCmdCopyBuffer(vk, static_cast<const VulkanBuffer*>(srcBuffer.ref)->vk,
                    static_cast<const VulkanBuffer*>(dstBuffer.ref)->vk, 1, &region);
    readbackBarrier(dstBuffer.ref, dstBuffer.offset, size);
}

void VulkanCommandList::copyTextureRegion(const RenderTextureCopyLocation& dstLocation,
                                          const RenderTextureCopyLocation& srcLocation, uint32_t dstX, uint32_t dstY,
                                          uint32_t dstZ, const RenderBox* srcBox) {
    closeRenderPass();
    const auto* dst = static_cast<const VulkanTexture*>(dstLocation.texture);
    if (dstLocation.type == RenderTextureCopyType::SUBRESOURCE &&
        srcLocation.type == RenderTextureCopyType::PLACED_FOOTPRINT) {
        const auto* src = static_cast<const VulkanBuffer*>(srcLocation.buffer);
        const auto& footprint = srcLocation.placedFootprint;
        const uint32_t block = formatIsBlockCompressed(dst->desc.format) ? 4 : 1;
        VkBufferImageCopy region{};
        region.bufferOffset = footprint.offset;
        region.bufferRowLength = (footprint.rowWidth + block - 1) / block * block;
        region.bufferImageHeight = (footprint.height + block - 1) / block * block;
        region.imageSubresource = layersOf(dst, dstLocation.subresource.mipLevel, dstLocation.subresource.arrayIndex);
        region.imageOffset = {static_cast<int32_t>(dstX), static_cast<int32_t>(dstY), static_cast<int32_t>(dstZ)};
        region.imageExtent = {footprint.width, footprint.height, std::max(footprint.depth, 1u)};
        vkCmdCopyBufferToImage(vk, src->vk, dst->vk, toVk(dst->textureLayout), 1, &region);
        return;
    }
    if (dstLocation.type == RenderTextureCopyType::PLACED_FOOTPRINT &&
        srcLocation.type == RenderTextureCopyType::SUBRESOURCE) {
        // Reading a texture back into a buffer: the mirror of the upload above.
        const auto* src = static_cast<const VulkanTexture*>(srcLocation.texture);
        const auto* buffer = static_cast<const VulkanBuffer*>(dstLocation.buffer);
        const auto& footprint = dstLocation.placedFootprint;
        const uint32_t block = formatIsBlockCompressed(src->desc.format) ? 4 : 1;
        VkBufferImageCopy region{};
        region.bufferOffset = footprint.offset;
        region.bufferRowLength = (footprint.rowWidth + block - 1) / block * block;
        region.bufferImageHeight = (footprint.height + block - 1) / block * block;
        region.imageSubresource = layersOf(src, srcLocation.subresource.mipLevel, srcLocation.subresource.arrayIndex);
        if (srcBox != nullptr) {
            region.imageOffset = {srcBox->left, srcBox->top, srcBox->front};
            region.imageExtent = {static_cast<uint32_t>(srcBox->right - srcBox->left),
                                  static_cast<uint32_t>(srcBox->bottom - srcBox->top),
                                  static_cast<uint32_t>(srcBox->back - srcBox->front)};
        } else {
            region.imageExtent = {footprint.width, footprint.height, std::max(footprint.depth, 1u)};
        }
        vkCmdCopyImageToBuffer(vk, src->vk, toVk(src->textureLayout), buffer->vk, 1, &region);
        const uint64_t pitch =
            uint64_t{(footprint.rowWidth + block - 1) / block} * formatBytesPerBlock(footprint.format);
        const uint64_t rows = (footprint.height + block - 1) / block * uint64_t{std::max(footprint.depth, 1u)};
        readbackBarrier(buffer, footprint.offset, pitch * rows);
        return;
    }
    const auto* src = static_cast<const VulkanTexture*>(srcLocation.texture);
    VkImageCopy region{};
    region.srcSubresource = layersOf(src, srcLocation.subresource.mipLevel, srcLocation.subresource.arrayIndex);
    region.dstSubresource = layersOf(dst, dstLocation.subresource.mipLevel, dstLocation.subresource.arrayIndex);
    region.dstOffset = {static_cast<int32_t>(dstX), static_cast<int32_t>(dstY), static_cast<int32_t>(dstZ)};
    if (srcBox != nullptr) {
        region.srcOffset = {srcBox->left, srcBox->top, srcBox->front};
        region.extent = {static_cast<uint32_t>(srcBox->right - srcBox->left),
                         static_cast<uint32_t>(srcBox->bottom - srcBox->top),
                         static_cast<uint32_t>(srcBox->back - srcBox->front)};
    } else {
        region.extent = mipExtentOf(src, srcLocation.subresource.mipLevel);
    }
    vkCmdCopyImage(vk, src->vk, toVk(src->textureLayout), dst->vk, toVk(dst->textureLayout), 1, &region);
}

void VulkanCommandList::copyBuffer(const RenderBuffer* dstBuffer, const RenderBuffer* srcBuffer) {
    const auto* dst = static_cast<const VulkanBuffer*>(dstBuffer);
    copyBufferRegion({dstBuffer, 0}, {srcBuffer, 0}, dst->desc.size);
}

void VulkanCommandList::copyTexture(const RenderTexture* dstTexture, const RenderTexture* srcTexture) {
    closeRenderPass();
    const auto* dst = static_cast<const VulkanTexture*>(dstTexture);
    const auto* src = static_cast<const VulkanTexture*>(srcTexture);
    thread_local platform::ThreadScratch<std::vector<VkImageCopy>> regionsPerThread;
    std::vector<VkImageCopy>& regions = regionsPerThread.get();
    regions.clear();
    for (uint32_t mip = 0; mip < dst->subresourceRange.levelCount; mip++) {
        VkImageCopy region{};
        region.srcSubresource = layersOf(src, mip, 0);
        region.dstSubresource = layersOf(dst, mip, 0);
        region.extent = mipExtentOf(dst, mip);
        regions.push_back(region);
    }
    vkCmdCopyImage(vk, src->vk, toVk(src->textureLayout), dst->vk, toVk(dst->textureLayout),
                   static_cast<uint32_t>(regions.size()), regions.data());
}

void VulkanCommandList::resolveTexture(const RenderTexture* dstTexture, const RenderTexture* srcTexture) {
    resolveTextureRegion(dstTexture, 0, 0, srcTexture, nullptr, RenderResolveMode::AVERAGE);
}

void VulkanCommandList::resolveTextureRegion(const RenderTexture* dstTexture, uint32_t dstX, uint32_t dstY,
                                             const RenderTexture* srcTexture, const RenderRect* srcRect,
                                             RenderResolveMode) {
    // A resolve is a transfer command, which is invalid inside a render pass.
    closeRenderPass();
    const auto* dst = static_cast<const VulkanTexture*>(dstTexture);
    const auto* src = static_cast<const VulkanTexture*>(srcTexture);
    thread_local platform::ThreadScratch<std::vector<VkImageResolve>> regionsPerThread;
    std::vector<VkImageResolve>& regions = regionsPerThread.get();
    regions.clear();
    for (uint32_t mip = 0; mip < dst->subresourceRange.levelCount; mip++) {
        VkImageResolve region{};
        region.srcSubresource = layersOf(src, 0, 0);
        region.dstSubresource = layersOf(dst, mip, 0);
        region.dstOffset = {static_cast<int32_t>(dstX), static_cast<int32_t>(dstY), 0};
        if (srcRect != nullptr) {
            region.srcOffset = {srcRect->left, srcRect->top, 0};
            region.extent = {static_cast<uint32_t>(srcRect->right - srcRect->left),
                             static_cast<uint32_t>(srcRect->bottom - srcRect->top), mipExtentOf(dst, mip).depth};
        } else {
            region.extent = mipExtentOf(dst, mip);
        }
        regions.push_back(region);
    }
    vkCmdResolveImage(vk, src->vk, toVk(src->textureLayout), dst->vk, toVk(dst->textureLayout),
                      static_cast<uint32_t>(regions.size()), regions.data());
}

void VulkanCommandList::resetQueryPool(const RenderQueryPool* queryPool, uint32_t queryFirstIndex,
                                       uint32_t queryCount) {
    closeRenderPass();
    vkCmdResetQueryPool(vk, static_cast<const VulkanQueryPool*>(queryPool)->vk, queryFirstIndex, queryCount);
}

void VulkanCommandList::writeTimestamp(const RenderQueryPool* queryPool, uint32_t queryIndex) {
    vkCmdWriteTimestamp(vk, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, static_cast<const VulkanQueryPool*>(queryPool)->vk,
                        queryIndex);
}

}  // namespace rhi
