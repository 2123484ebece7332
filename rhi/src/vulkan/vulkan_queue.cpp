#include "rhi/vulkan/vulkan_queue.h"

#include <mutex>
#include <vector>

#include "platform/thread_scratch.h"
#include "rhi/vulkan/vulkan_command_list.h"
#include "rhi/vulkan/vulkan_device.h"
#include "rhi/vulkan/vulkan_swap_chain.h"
#include "vulkan_report.h"

namespace rhi {

VulkanCommandQueue::VulkanCommandQueue(VulkanDevice* device, RenderCommandListType type) : device(device), type(type) {
    uint32_t typeIndex = 0;
    if (type == RenderCommandListType::COMPUTE)
        typeIndex = 1;
    if (type == RenderCommandListType::COPY)
        typeIndex = 2;
    familyIndex = device->queueFamilyIndices[typeIndex];
    const auto family = device->queues.find(familyIndex);
    if (family == device->queues.end() || family->second.empty()) {
        return;
    }
    std::vector<VulkanQueueRecord>& records = family->second;
    uint32_t best = 0;
    for (uint32_t i = 1; i < records.size(); i++) {
        if (records[i].virtualQueues.size() < records[best].virtualQueues.size()) {
            best = i;
        }
    }
    queueIndex = best;
    queue = &records[best];
    if (queue->mutex == nullptr) {
        queue->mutex = std::make_unique<std::mutex>();
    }
    queue->virtualQueues.insert(this);
}

VulkanCommandQueue::~VulkanCommandQueue() {
    if (queue != nullptr) {
        queue->virtualQueues.erase(this);
    }
}

std::unique_ptr<RenderCommandList> VulkanCommandQueue::createCommandList() {
    return std::make_unique<VulkanCommandList>(this);
}

std::unique_ptr<RenderSwapChain> VulkanCommandQueue::createSwapChain(const RenderSwapChainDesc& desc) {
    return std::make_unique<VulkanSwapChain>(this, desc);
}

void VulkanCommandQueue::executeCommandLists(const RenderCommandList** commandLists, uint32_t commandListCount,
                                             RenderCommandSemaphore** waitSemaphores, uint32_t waitSemaphoreCount,
                                             RenderCommandSemaphore** signalSemaphores, uint32_t signalSemaphoreCount,
                                             RenderCommandFence* signalFence) {
    if (queue == nullptr) {
        reportFailure("vkQueueSubmit", VK_ERROR_INITIALIZATION_FAILED);
        return;
    }
    struct SubmitScratch {
        std::vector<VkSemaphore> waits;
        std::vector<VkPipelineStageFlags> waitStages;
        std::vector<VkSemaphore> signals;
        std::vector<VkCommandBuffer> buffers;
    };
    thread_local platform::ThreadScratch<SubmitScratch> submitScratch;
    auto& [waits, waitStages, signals, buffers] = *submitScratch;
    waits.clear();
    waitStages.clear();
    signals.clear();
    buffers.clear();
    for (uint32_t i = 0; i < waitSemaphoreCount; i++) {
        auto* semaphore = static_cast<VulkanCommandSemaphore*>(waitSemaphores[i]);
        semaphore->lastQueue = queue;
        waits.push_back(semaphore->vk);
        waitStages.push_back(VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT);
    }
    for (uint32_t i = 0; i < signalSemaphoreCount; i++) {
        auto* semaphore = static_cast<VulkanCommandSemaphore*>(signalSemaphores[i]);
        semaphore->lastQueue = queue;
        signals.push_back(semaphore->vk);
    }
    for (uint32_t i = 0; i < commandListCount; i++) {
        buffers.push_back(static_cast<const VulkanCommandList*>(commandLists[i])->vk);
    }
    VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO};
    submit.waitSemaphoreCount = static_cast<uint32_t>(waits.size());
    submit.pWaitSemaphores = waits.data();
    submit.pWaitDstStageMask = waitStages.data();
    submit.commandBufferCount = static_cast<uint32_t>(buffers.size());
    submit.pCommandBuffers = buffers.data();
    submit.signalSemaphoreCount = static_cast<uint32_t>(signals.size());
    submit.pSignalSemaphores = signals.data();
    auto* fence = static_cast<VulkanCommandFence*>(signalFence);
    VkResult result;
    {
        std::lock_guard lock(*queue->mutex);
        result = vkQueueSubmit(queue->queue, 1, &submit, fence != nullptr ? fence->vk : VK_NULL_HANDLE);
    }
    if (result != VK_SUCCESS) {
        reportFailure("vkQueueSubmit", result);
        return;
    }
    if (fence != nullptr) {
        fence->signalPending = true;
    }
}

void VulkanCommandQueue::waitForCommandFence(RenderCommandFence* fence) {
    auto* vulkanFence = static_cast<VulkanCommandFence*>(fence);
    const VkResult result = vkWaitForFences(device->vk, 1, &vulkanFence->vk, VK_TRUE, UINT64_MAX);
    if (result != VK_SUCCESS) {
        reportFailure("vkWaitForFences", result);
        return;
    }
    vkResetFences(device->vk, 1, &vulkanFence->vk);
    vulkanFence->signalPending = false;
}

VkResult waitForQueueIdle(VulkanQueueRecord& queue) {
    std::lock_guard lock(*queue.mutex);
    return vkQueueWaitIdle(queue.queue);
}

VulkanCommandFence::VulkanCommandFence(VulkanDevice* device) : device(device) {
    VkFenceCreateInfo info{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    const VkResult result = vkCreateFence(device->vk, &info, nullptr, &vk);
    if (result != VK_SUCCESS) {
        vk = VK_NULL_HANDLE;
        reportFailure("vkCreateFence", result);
    }
}

VulkanCommandFence::~VulkanCommandFence() {
    if (vk == VK_NULL_HANDLE) {
        return;
    }
    if (signalPending) {
        vkWaitForFences(device->vk, 1, &vk, VK_TRUE, UINT64_MAX);
    }
    vkDestroyFence(device->vk, vk, nullptr);
}

VulkanCommandSemaphore::VulkanCommandSemaphore(VulkanDevice* device) : device(device) {
    VkSemaphoreCreateInfo info{VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
    const VkResult result = vkCreateSemaphore(device->vk, &info, nullptr, &vk);
    if (result != VK_SUCCESS) {
        vk = VK_NULL_HANDLE;
        reportFailure("vkCreateSemaphore", result);
    }
}

VulkanCommandSemaphore::~VulkanCommandSemaphore() {
    if (vk == VK_NULL_HANDLE) {
        return;
    }
    if (lastQueue != nullptr) {
        waitForQueueIdle(*lastQueue);
    }
    vkDestroySemaphore(device->vk, vk, nullptr);
}

}  // namespace rhi
