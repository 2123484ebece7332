// Presents to a window: an SDL window on X11, a Win32 window on Windows. The swap chain proper is
// made on the first resize and remade on every later one; vertical sync chooses between the FIFO
// and immediate present modes.
#pragma once

#include <volk.h>

#include <memory>
#include <vector>

#include "rhi/render_interface.h"
#include "rhi/vulkan/vulkan_resources.h"

namespace rhi {

class VulkanCommandQueue;

class VulkanSwapChain : public RenderSwapChain {
public:
    VulkanSwapChain(VulkanCommandQueue* commandQueue, const RenderSwapChainDesc& desc);
    ~VulkanSwapChain() override;

    bool present(uint32_t textureIndex, RenderCommandSemaphore** waitSemaphores, uint32_t waitSemaphoreCount) override;
    void wait() override;
    bool resize() override;
    bool needsResize() const override;
    void setVsyncEnabled(bool vsyncEnabled) override;
    bool isVsyncEnabled() const override;
    uint32_t getWidth() const override { return width; }
    uint32_t getHeight() const override { return height; }
    RenderTexture* getTexture(uint32_t textureIndex) override;
    uint32_t getTextureCount() const override { return textureCount; }
    bool acquireTexture(RenderCommandSemaphore* signalSemaphore, uint32_t* textureIndex) override;
    RenderWindow getWindow() const override { return renderWindow; }
    bool isEmpty() const override;
    uint32_t getRefreshRate() const override;
    bool isValid() const override { return surface != VK_NULL_HANDLE && surfaceFormat.format != VK_FORMAT_UNDEFINED; }

    // Present modes the surface offers besides FIFO, which every surface has.
    bool immediateSupported = false;
    bool mailboxSupported = false;
    VkPresentModeKHR currentPresentMode = VK_PRESENT_MODE_FIFO_KHR;
    VkPresentModeKHR requestedPresentMode = VK_PRESENT_MODE_FIFO_KHR;

    RenderWindow renderWindow;
    RenderFormat format;
    uint32_t textureCount;
    bool presentWait;
    uint32_t maxFrameLatency;
    VkSwapchainKHR vk = VK_NULL_HANDLE;
    VulkanCommandQueue* commandQueue;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    uint32_t width = 0;
    uint32_t height = 0;
    VkSurfaceFormatKHR surfaceFormat{};
    VkCompositeAlphaFlagBitsKHR compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    std::vector<std::unique_ptr<VulkanTexture>> textures;
    uint64_t presentId = 0;
    // The surface no longer matches the swap chain (an out-of-date or suboptimal result); set
    // until the next successful resize.
    bool outOfDate = false;

    // Remembers a result that says the swap chain must be remade.
    void noteSurfaceChange(VkResult result);

private:
    void windowSize(uint32_t* windowWidth, uint32_t* windowHeight) const;
    void releaseViews();
    void destroySwapChain();
};

// Image count for a request, within what the surface allows (a maximum of 0 means none).
uint32_t clampSwapChainImageCount(uint32_t requested, const VkSurfaceCapabilitiesKHR& capabilities);

}  // namespace rhi
