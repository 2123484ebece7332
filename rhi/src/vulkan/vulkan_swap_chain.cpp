#include "rhi/vulkan/vulkan_swap_chain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/thread_scratch.h"
#include "rhi/vulkan/vulkan_device.h"
#include "rhi/vulkan/vulkan_mapping.h"
#include "rhi/vulkan/vulkan_queue.h"
#include "vulkan_report.h"
#include "vulkan_window_system.h"

namespace rhi {

namespace {

VkCompositeAlphaFlagBitsKHR chooseCompositeAlpha(const VkSurfaceCapabilitiesKHR& capabilities) {
    if (capabilities.supportedCompositeAlpha & VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR) {
        return VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    }
    if (capabilities.supportedCompositeAlpha & VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR) {
        return VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR;
    }
    return VkCompositeAlphaFlagBitsKHR(0);
}

}  // namespace

uint32_t clampSwapChainImageCount(uint32_t requested, const VkSurfaceCapabilitiesKHR& capabilities) {
    const uint32_t maximum = std::max(capabilities.minImageCount, capabilities.maxImageCount);
    return std::clamp(requested, capabilities.minImageCount, maximum);
}

VulkanSwapChain::VulkanSwapChain(VulkanCommandQueue* commandQueue, const RenderSwapChainDesc& desc)
    : renderWindow(desc.window),
      format(desc.format),
      textureCount(desc.textureCount),
      presentWait(desc.presentWait && commandQueue->device->capabilities.presentWait),
      maxFrameLatency(desc.maxFrameLatency),
      commandQueue(commandQueue) {
    VulkanDevice* device = commandQueue->device;
    if (!vulkan_window_system::createSurface(device->renderInterface->instance, renderWindow, &surface)) {
        return;
    }
    VkBool32 supported = VK_FALSE;
    VkResult result =
        vkGetPhysicalDeviceSurfaceSupportKHR(device->physicalDevice, commandQueue->familyIndex, surface, &supported);
    if (result != VK_SUCCESS) {
        reportFailure("vkGetPhysicalDeviceSurfaceSupportKHR", result);
        return;
    }
    if (!supported) {
        std::fprintf(stderr, "Command queue does not support present.\n");
        return;
    }
    VkSurfaceCapabilitiesKHR capabilities;
    vkGetPhysicalDeviceSurfaceCapabilitiesKHR(device->physicalDevice, surface, &capabilities);
    compositeAlpha = chooseCompositeAlpha(capabilities);
    if (compositeAlpha == 0) {
        std::fprintf(stderr, "No known supported alpha compositing mode\n");
        return;
    }
    textureCount = clampSwapChainImageCount(textureCount, capabilities);

    uint32_t count = 0;
    vkGetPhysicalDeviceSurfaceFormatsKHR(device->physicalDevice, surface, &count, nullptr);
    std::vector<VkSurfaceFormatKHR> formats(count);
    vkGetPhysicalDeviceSurfaceFormatsKHR(device->physicalDevice, surface, &count, formats.data());
    vkGetPhysicalDeviceSurfacePresentModesKHR(device->physicalDevice, surface, &count, nullptr);
    std::vector<VkPresentModeKHR> modes(count);
    vkGetPhysicalDeviceSurfacePresentModesKHR(device->physicalDevice, surface, &count, modes.data());
    immediateSupported = std::find(modes.begin(), modes.end(), VK_PRESENT_MODE_IMMEDIATE_KHR) != modes.end();
    mailboxSupported = std::find(modes.begin(), modes.end(), VK_PRESENT_MODE_MAILBOX_KHR) != modes.end();

    const VkFormat wanted = toVk(format);
    const auto match = std::find_if(formats.begin(), formats.end(),
                                    [&](const VkSurfaceFormatKHR& candidate) { return candidate.format == wanted; });
    if (match == formats.end()) {
        std::fprintf(stderr, "No compatible surface formats were found.\n");
        return;
    }
    surfaceFormat = *match;
    requestedPresentMode = VK_PRESENT_MODE_FIFO_KHR;
    commandQueue->swapChains.insert(this);
}

VulkanSwapChain::~VulkanSwapChain() {
    // Presents still waiting or showing must be done before their images and views go.
    if (vk != VK_NULL_HANDLE) {
        waitForQueueIdle(*commandQueue->queue);
    }
    releaseViews();
    destroySwapChain();
    if (surface != VK_NULL_HANDLE) {
        vkDestroySurfaceKHR(commandQueue->device->renderInterface->instance, surface, nullptr);
    }
    commandQueue->swapChains.erase(this);
}

void VulkanSwapChain::windowSize(uint32_t* windowWidth, uint32_t* windowHeight) const {
    vulkan_window_system::drawableSize(renderWindow, windowWidth, windowHeight);
}

void VulkanSwapChain::releaseViews() {
    for (const auto& texture : textures) {
        texture->releaseDefaultView();
    }
}

void VulkanSwapChain::destroySwapChain() {
    if (vk != VK_NULL_HANDLE) {
        vkDestroySwapchainKHR(commandQueue->device->vk, vk, nullptr);
        vk = VK_NULL_HANDLE;
    }
}

bool VulkanSwapChain::resize() {
    if (!isValid()) {
        return false;
    }
    VulkanDevice* device = commandQueue->device;
    windowSize(&width, &height);
    if (width == 0 || height == 0) {
        return false;
    }
    VkResult result = waitForQueueIdle(*commandQueue->queue);
    if (result != VK_SUCCESS) {
        reportFailure("vkQueueWaitIdle", result);
        return false;
    }
    releaseViews();

    VkSurfaceCapabilitiesKHR capabilities;
    result = vkGetPhysicalDeviceSurfaceCapabilitiesKHR(device->physicalDevice, surface, &capabilities);
    if (result != VK_SUCCESS) {
        reportFailure("vkGetPhysicalDeviceSurfaceCapabilitiesKHR", result);
        return false;
    }
    if (capabilities.currentExtent.width == 0xFFFFFFFFu) {
        width = std::clamp(width, capabilities.minImageExtent.width, capabilities.maxImageExtent.width);
        height = std::clamp(height, capabilities.minImageExtent.height, capabilities.maxImageExtent.height);
    } else {
        width = capabilities.currentExtent.width;
        height = capabilities.currentExtent.height;
    }
    if (width == 0 || height == 0) {
        return false;
    }

    uint32_t minImageCount = std::max(textureCount, capabilities.minImageCount);
    if (capabilities.maxImageCount != 0) {
        minImageCount = std::min(minImageCount, capabilities.maxImageCount);
    }
    const VkSwapchainKHR oldSwapChain = vk;
    VkSwapchainCreateInfoKHR createInfo{VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR};
    createInfo.surface = surface;
    createInfo.minImageCount = minImageCount;
    createInfo.imageFormat = surfaceFormat.format;
    createInfo.imageColorSpace = surfaceFormat.colorSpace;
    createInfo.imageExtent = {width, height};
    createInfo.imageArrayLayers = 1;
    createInfo.imageUsage =
        VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    createInfo.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    createInfo.preTransform = (capabilities.supportedTransforms & VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR)
                                  ? VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR
                                  : capabilities.currentTransform;
    createInfo.compositeAlpha = compositeAlpha;
    createInfo.presentMode = requestedPresentMode;
    createInfo.clipped = VK_TRUE;
    createInfo.oldSwapchain = oldSwapChain;
    VkSwapchainKHR created = VK_NULL_HANDLE;
    result = vkCreateSwapchainKHR(device->vk, &createInfo, nullptr, &created);
    if (oldSwapChain != VK_NULL_HANDLE) {
        vkDestroySwapchainKHR(device->vk, oldSwapChain, nullptr);
    }
    vk = result == VK_SUCCESS ? created : VK_NULL_HANDLE;
    if (result != VK_SUCCESS) {
        reportFailure("vkCreateSwapchainKHR", result);
        return false;
    }
    currentPresentMode = requestedPresentMode;
    presentId = 0;

    uint32_t imageCount = 0;
    vkGetSwapchainImagesKHR(device->vk, vk, &imageCount, nullptr);
    if (imageCount < minImageCount) {
        destroySwapChain();
        std::fprintf(stderr, "Image count differs from the texture count.\n");
        return false;
    }
    textureCount = imageCount;
    std::vector<VkImage> images(imageCount);
    result = vkGetSwapchainImagesKHR(device->vk, vk, &imageCount, images.data());
    if (result != VK_SUCCESS) {
        destroySwapChain();
        reportFailure("vkGetSwapchainImagesKHR", result);
        return false;
    }
    // The texture objects outlive every resize and are pointed at the new images, so pointers a
    // caller took from getTexture() stay valid; only a growing image count adds objects.
    while (textures.size() < imageCount) {
        textures.push_back(std::make_unique<VulkanTexture>());
    }
    RenderTextureDesc textureDesc;
    textureDesc.dimension = RenderTextureDimension::TEXTURE_2D;
    textureDesc.format = format;
    textureDesc.width = width;
    textureDesc.height = height;
    textureDesc.depth = 1;
    textureDesc.mipLevels = 1;
    textureDesc.arraySize = 1;
    textureDesc.flags = RenderTextureFlag::RENDER_TARGET;
    for (uint32_t i = 0; i < imageCount; i++) {
        textures[i]->wrapImage(device, images[i], surfaceFormat.format, textureDesc);
    }
    outOfDate = false;
    return true;
}

bool VulkanSwapChain::present(uint32_t textureIndex, RenderCommandSemaphore** waitSemaphores,
                              uint32_t waitSemaphoreCount) {
    if (vk == VK_NULL_HANDLE) {
        return false;
    }
    thread_local platform::ThreadScratch<std::vector<VkSemaphore>> waitsPerThread;
    std::vector<VkSemaphore>& waits = waitsPerThread.get();
    waits.clear();
    for (uint32_t i = 0; i < waitSemaphoreCount; i++) {
        auto* semaphore = static_cast<VulkanCommandSemaphore*>(waitSemaphores[i]);
        semaphore->lastQueue = commandQueue->queue;
        waits.push_back(semaphore->vk);
    }
    VkPresentInfoKHR info{VK_STRUCTURE_TYPE_PRESENT_INFO_KHR};
    info.waitSemaphoreCount = static_cast<uint32_t>(waits.size());
    info.pWaitSemaphores = waits.data();
    info.swapchainCount = 1;
    info.pSwapchains = &vk;
    info.pImageIndices = &textureIndex;
    VkPresentIdKHR presentIdInfo{VK_STRUCTURE_TYPE_PRESENT_ID_KHR};
    if (presentWait) {
        presentId++;
        presentIdInfo.swapchainCount = 1;
        presentIdInfo.pPresentIds = &presentId;
        info.pNext = &presentIdInfo;
    }
    VkResult result;
    {
        std::lock_guard lock(*commandQueue->queue->mutex);
        result = vkQueuePresentKHR(commandQueue->queue->queue, &info);
    }
    noteSurfaceChange(result);
    return result == VK_SUCCESS || result == VK_SUBOPTIMAL_KHR;
}

void VulkanSwapChain::wait() {
    if (!presentWait || vk == VK_NULL_HANDLE || maxFrameLatency == 0 || presentId < maxFrameLatency) {
        return;
    }
    vkWaitForPresentKHR(commandQueue->device->vk, vk, presentId - (maxFrameLatency - 1), 100'000'000);
}

bool VulkanSwapChain::needsResize() const {
    uint32_t windowWidth = 0;
    uint32_t windowHeight = 0;
    windowSize(&windowWidth, &windowHeight);
    return vk == VK_NULL_HANDLE || outOfDate || windowWidth != width || windowHeight != height ||
           currentPresentMode != requestedPresentMode;
}

void VulkanSwapChain::setVsyncEnabled(bool vsyncEnabled) {
    requestedPresentMode =
        vsyncEnabled || !immediateSupported ? VK_PRESENT_MODE_FIFO_KHR : VK_PRESENT_MODE_IMMEDIATE_KHR;
}

bool VulkanSwapChain::isVsyncEnabled() const {
    return currentPresentMode == VK_PRESENT_MODE_FIFO_KHR || currentPresentMode == VK_PRESENT_MODE_MAILBOX_KHR;
}

RenderTexture* VulkanSwapChain::getTexture(uint32_t textureIndex) {
    return textureIndex < textureCount && textureIndex < textures.size() ? textures[textureIndex].get() : nullptr;
}

bool VulkanSwapChain::acquireTexture(RenderCommandSemaphore* signalSemaphore, uint32_t* textureIndex) {
    // An out-of-date swap chain gives no more images; the caller's resize remakes it even at an
    // unchanged size, together with the framebuffers it built on the old images.
    if (isEmpty() || outOfDate) {
        return false;
    }
    const VkSemaphore semaphore =
        signalSemaphore != nullptr ? static_cast<VulkanCommandSemaphore*>(signalSemaphore)->vk : VK_NULL_HANDLE;
    const VkResult result =
        vkAcquireNextImageKHR(commandQueue->device->vk, vk, UINT64_MAX, semaphore, VK_NULL_HANDLE, textureIndex);
    noteSurfaceChange(result);
    return result == VK_SUCCESS || result == VK_SUBOPTIMAL_KHR;
}

void VulkanSwapChain::noteSurfaceChange(VkResult result) {
    if (result == VK_ERROR_OUT_OF_DATE_KHR || result == VK_SUBOPTIMAL_KHR) {
        outOfDate = true;
    }
}

bool VulkanSwapChain::isEmpty() const { return vk == VK_NULL_HANDLE || width == 0 || height == 0; }

uint32_t VulkanSwapChain::getRefreshRate() const {
    if (isEmpty()) {
        return 0;
    }
    VulkanDevice* device = commandQueue->device;
    if (device->capabilities.displayTiming) {
        VkRefreshCycleDurationGOOGLE duration{};
        const VkResult result = vkGetRefreshCycleDurationGOOGLE(device->vk, vk, &duration);
        if (result != VK_SUCCESS || duration.refreshDuration == 0) {
            reportFailure("vkGetRefreshCycleDurationGOOGLE", result);
            return 0;
        }
        return static_cast<uint32_t>(std::llround(1e9 / static_cast<double>(duration.refreshDuration)));
    }
    // Without display timing the window system's own figure for the window's display stands in.
    return vulkan_window_system::refreshRate(renderWindow);
}

}  // namespace rhi
