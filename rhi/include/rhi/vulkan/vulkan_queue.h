// Virtual command queues over the device's real queues, with fences and binary semaphores.
#pragma once

#include <volk.h>

#include <set>

#include "rhi/render_interface.h"

namespace rhi {

class VulkanDevice;
class VulkanSwapChain;
struct VulkanQueueRecord;

class VulkanCommandQueue : public RenderCommandQueue {
public:
    VulkanCommandQueue(VulkanDevice* device, RenderCommandListType type);
    ~VulkanCommandQueue() override;

    std::unique_ptr<RenderCommandList> createCommandList() override;
    std::unique_ptr<RenderSwapChain> createSwapChain(const RenderSwapChainDesc& desc) override;
    void executeCommandLists(const RenderCommandList** commandLists, uint32_t commandListCount,
                             RenderCommandSemaphore** waitSemaphores, uint32_t waitSemaphoreCount,
                             RenderCommandSemaphore** signalSemaphores, uint32_t signalSemaphoreCount,
                             RenderCommandFence* signalFence) override;
    void waitForCommandFence(RenderCommandFence* fence) override;
    bool isValid() const override { return queue != nullptr; }

    VulkanDevice* device;
    RenderCommandListType type;
    uint32_t familyIndex = 0;
    uint32_t queueIndex = 0;
    VulkanQueueRecord* queue = nullptr;
    std::set<VulkanSwapChain*> swapChains;
};

// Destroying a fence whose last signal nobody waited for first waits for it: the batch that
// signals it must be done before the fence goes.
class VulkanCommandFence : public RenderCommandFence {
public:
    explicit VulkanCommandFence(VulkanDevice* device);
    ~VulkanCommandFence() override;
    bool isValid() const override { return vk != VK_NULL_HANDLE; }

    VkFence vk = VK_NULL_HANDLE;
    VulkanDevice* device;
    bool signalPending = false;
};

// A semaphore remembers the real queue of its last submission or present. Nothing reports when a
// present has finished waiting on its semaphore, so destroying a used semaphore first waits until
// that queue is idle.
class VulkanCommandSemaphore : public RenderCommandSemaphore {
public:
    explicit VulkanCommandSemaphore(VulkanDevice* device);
    ~VulkanCommandSemaphore() override;
    bool isValid() const override { return vk != VK_NULL_HANDLE; }

    VkSemaphore vk = VK_NULL_HANDLE;
    VulkanDevice* device;
    VulkanQueueRecord* lastQueue = nullptr;
};

// Blocks until the real queue has finished everything submitted and presented on it.
VkResult waitForQueueIdle(VulkanQueueRecord& queue);

}  // namespace rhi
