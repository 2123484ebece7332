#include <SDL2/SDL.h>
#include <SDL2/SDL_vulkan.h>
#include <gtest/gtest.h>

#include "rhi/vulkan/vulkan_swap_chain.h"
#include "vulkan_fixture.h"
#include "window_state.h"

namespace rhi::test {
namespace {

class VulkanSwapChainTest : public VulkanTest {
protected:
    void SetUp() override {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no display: " << SDL_GetError();
        }
        if (SDL_Vulkan_LoadLibrary(nullptr) != 0) {
            SDL_Quit();
            GTEST_SKIP() << "SDL cannot load Vulkan: " << SDL_GetError();
        }
        sdlReady = true;
        VulkanTest::SetUp();
    }

    void TearDown() override {
        if (!sdlReady) {
            return;
        }
        swapChain.reset();
        VulkanTest::TearDown();
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Vulkan_UnloadLibrary();
        SDL_Quit();
    }

    void openWindow(uint32_t flags = SDL_WINDOW_VULKAN | SDL_WINDOW_RESIZABLE) {
        window = SDL_CreateWindow("rhi swap chain test", 0, 0, 64, 48, flags);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        RenderSwapChainDesc desc;
        desc.window.window = window;
        desc.format = RenderFormat::B8G8R8A8_UNORM;
        desc.textureCount = 2;
        desc.maxFrameLatency = 2;
        swapChain = queue->createSwapChain(desc);
    }

    // Without a window manager nothing iconifies a window; the state a manager would set tells
    // SDL all the same.
    void setMinimised(bool minimised) {
        ASSERT_TRUE(setMinimisedState(window, minimised));
        const uint32_t wanted = minimised ? SDL_WINDOW_MINIMIZED : 0;
        for (int tries = 0; tries < 500 && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != wanted; tries++) {
            SDL_Delay(10);
            pumpEvents();
        }
        ASSERT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED, wanted);
    }

    void pumpEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }

    // The X server applies a new size asynchronously; on a loaded machine that takes a while.
    void waitForWindowSize(int width, int height) {
        int w = 0;
        int h = 0;
        for (int tries = 0; tries < 500; tries++) {
            pumpEvents();
            SDL_Vulkan_GetDrawableSize(window, &w, &h);
            if (w == width && h == height) {
                return;
            }
            SDL_Delay(10);
        }
        FAIL() << "the window stayed " << w << " x " << h;
    }

    // One frame: acquire, clear the texture, present.
    void presentFrame(RenderCommandSemaphore* acquired, RenderCommandSemaphore* rendered, float shade) {
        uint32_t index = 0;
        ASSERT_TRUE(swapChain->acquireTexture(acquired, &index));
        finishFrame(index, acquired, rendered, shade);
    }

    // Clears the acquired texture and presents it.
    void finishFrame(uint32_t index, RenderCommandSemaphore* acquired, RenderCommandSemaphore* rendered,
                     float shade = 0.5f) {
        RenderTexture* texture = swapChain->getTexture(index);
        ASSERT_NE(texture, nullptr);
        const RenderTexture* colors[] = {texture};
        RenderFramebufferDesc framebufferDesc;
        framebufferDesc.colorAttachments = colors;
        framebufferDesc.colorAttachmentsCount = 1;
        auto framebuffer = device->createFramebuffer(framebufferDesc);
        ASSERT_TRUE(framebuffer->isValid());
        EXPECT_EQ(framebuffer->getWidth(), swapChain->getWidth());

        list->begin();
        RenderTextureBarrier toTarget{texture, RenderTextureLayout::COLOR_WRITE};
        list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toTarget, 1);
        list->setFramebuffer(framebuffer.get());
        list->clearColor(0, {shade, 0.2f, 1.0f - shade, 1.0f});
        RenderTextureBarrier toPresent{texture, RenderTextureLayout::PRESENT};
        list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toPresent, 1);
        list->end();
        const RenderCommandList* lists[] = {list.get()};
        RenderCommandSemaphore* waits[] = {acquired};
        RenderCommandSemaphore* signals[] = {rendered};
        queue->executeCommandLists(lists, 1, waits, 1, signals, 1, fence.get());
        EXPECT_TRUE(swapChain->present(index, signals, 1));
        queue->waitForCommandFence(fence.get());
    }

    bool sdlReady = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<RenderSwapChain> swapChain;
};

TEST_F(VulkanSwapChainTest, PresentsSixtyFramesAndSurvivesAResize) {
    openWindow();
    ASSERT_TRUE(swapChain->isValid());
    EXPECT_TRUE(swapChain->isEmpty()) << "the swap chain proper is made by the first resize";
    EXPECT_TRUE(swapChain->needsResize());
    ASSERT_TRUE(swapChain->resize());
    EXPECT_FALSE(swapChain->isEmpty());
    EXPECT_EQ(swapChain->getWidth(), 64u);
    EXPECT_EQ(swapChain->getHeight(), 48u);
    EXPECT_GE(swapChain->getTextureCount(), 2u);
    EXPECT_EQ(swapChain->getWindow().window, window);

    auto acquired = device->createCommandSemaphore();
    auto rendered = device->createCommandSemaphore();
    for (int frame = 0; frame < 30; frame++) {
        presentFrame(acquired.get(), rendered.get(), frame / 60.0f);
        swapChain->wait();
    }

    SDL_SetWindowSize(window, 96, 64);
    pumpEvents();
    // The X server applies the new size asynchronously; on a loaded machine that takes a while.
    for (int tries = 0; tries < 500 && !swapChain->needsResize(); tries++) {
        SDL_Delay(10);
        pumpEvents();
    }
    ASSERT_TRUE(swapChain->needsResize());
    ASSERT_TRUE(swapChain->resize());
    EXPECT_EQ(swapChain->getWidth(), 96u);
    EXPECT_EQ(swapChain->getHeight(), 64u);
    EXPECT_FALSE(swapChain->needsResize());
    for (int frame = 30; frame < 60; frame++) {
        presentFrame(acquired.get(), rendered.get(), frame / 60.0f);
    }
}

TEST_F(VulkanSwapChainTest, VsyncChoosesBetweenFifoAndImmediate) {
    openWindow();
    ASSERT_TRUE(swapChain->resize());
    auto* vulkanSwapChain = static_cast<VulkanSwapChain*>(swapChain.get());
    EXPECT_TRUE(swapChain->isVsyncEnabled()) << "new swap chains start in FIFO";
    EXPECT_EQ(vulkanSwapChain->currentPresentMode, VK_PRESENT_MODE_FIFO_KHR);

    swapChain->setVsyncEnabled(false);
    if (!vulkanSwapChain->immediateSupported) {
        EXPECT_FALSE(swapChain->needsResize()) << "without immediate mode FIFO stays";
        EXPECT_TRUE(swapChain->isVsyncEnabled());
        return;
    }
    EXPECT_TRUE(swapChain->needsResize()) << "the new mode takes effect at the next resize";
    EXPECT_TRUE(swapChain->isVsyncEnabled());
    ASSERT_TRUE(swapChain->resize());
    EXPECT_FALSE(swapChain->isVsyncEnabled());
    EXPECT_EQ(vulkanSwapChain->currentPresentMode, VK_PRESENT_MODE_IMMEDIATE_KHR);

    auto acquired = device->createCommandSemaphore();
    auto rendered = device->createCommandSemaphore();
    presentFrame(acquired.get(), rendered.get(), 0.5f);

    swapChain->setVsyncEnabled(true);
    EXPECT_TRUE(swapChain->needsResize());
    ASSERT_TRUE(swapChain->resize());
    EXPECT_TRUE(swapChain->isVsyncEnabled());
}

TEST_F(VulkanSwapChainTest, WindowWithoutVulkanGivesAnInvalidSwapChain) {
    testing::internal::CaptureStderr();
    openWindow(SDL_WINDOW_HIDDEN);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(swapChain->isValid());
    EXPECT_NE(printed.find("SDL_Vulkan_CreateSurface failed"), std::string::npos);
    EXPECT_FALSE(swapChain->resize());
    EXPECT_TRUE(swapChain->isEmpty());
    uint32_t index = 0;
    EXPECT_FALSE(swapChain->acquireTexture(nullptr, &index));
    EXPECT_FALSE(swapChain->present(0, nullptr, 0));
    EXPECT_EQ(swapChain->getRefreshRate(), 0u);
}

TEST_F(VulkanSwapChainTest, RefreshRateComesFromThePlatform) {
    openWindow();
    EXPECT_EQ(swapChain->getRefreshRate(), 0u) << "an empty swap chain reports none";
    ASSERT_TRUE(swapChain->resize());
    SDL_DisplayMode mode;
    const uint32_t expected = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0
                                  ? static_cast<uint32_t>(mode.refresh_rate)
                                  : 0u;
    if (!device->getCapabilities().displayTiming) {
        EXPECT_EQ(swapChain->getRefreshRate(), expected);
    }
}

// A window resized and put back between two frames leaves the size as stored, but the window
// system has already told the swap chain it no longer fits.
TEST_F(VulkanSwapChainTest, AnOutOfDateSwapChainIsRemadeAtAnUnchangedSize) {
    openWindow();
    ASSERT_TRUE(swapChain->resize());
    auto acquired = device->createCommandSemaphore();
    auto rendered = device->createCommandSemaphore();
    presentFrame(acquired.get(), rendered.get(), 0.25f);
    RenderTexture* firstTexture = swapChain->getTexture(0);

    SDL_SetWindowSize(window, 96, 64);
    waitForWindowSize(96, 64);
    uint32_t index = 0;
    // A suboptimal swap chain still gives the image, which must then be presented.
    if (swapChain->acquireTexture(acquired.get(), &index)) {
        finishFrame(index, acquired.get(), rendered.get());
    }
    SDL_SetWindowSize(window, 64, 48);
    waitForWindowSize(64, 48);
    EXPECT_TRUE(swapChain->needsResize());
    EXPECT_FALSE(swapChain->acquireTexture(acquired.get(), &index)) << "an out-of-date swap chain gives no image";
    ASSERT_TRUE(swapChain->resize());
    EXPECT_FALSE(swapChain->needsResize());
    EXPECT_EQ(swapChain->getTexture(0), firstTexture) << "texture objects are kept across a resize";
    presentFrame(acquired.get(), rendered.get(), 0.75f);
}

TEST_F(VulkanSwapChainTest, AMinimisedWindowMakesTheSwapChainEmptyUntilItIsRestored) {
    openWindow();
    ASSERT_TRUE(swapChain->resize());
    auto acquired = device->createCommandSemaphore();
    auto rendered = device->createCommandSemaphore();
    presentFrame(acquired.get(), rendered.get(), 0.25f);
    RenderTexture* firstTexture = swapChain->getTexture(0);

    setMinimised(true);
    EXPECT_TRUE(swapChain->needsResize());
    EXPECT_FALSE(swapChain->resize()) << "a minimised window has no client area";
    EXPECT_TRUE(swapChain->isEmpty());
    EXPECT_EQ(swapChain->getWidth(), 0u);
    uint32_t index = 0;
    EXPECT_FALSE(swapChain->acquireTexture(acquired.get(), &index));
    EXPECT_FALSE(swapChain->resize()) << "asked again while still minimised";

    setMinimised(false);
    EXPECT_TRUE(swapChain->needsResize());
    ASSERT_TRUE(swapChain->resize());
    EXPECT_FALSE(swapChain->isEmpty());
    EXPECT_EQ(swapChain->getWidth(), 64u);
    EXPECT_EQ(swapChain->getTexture(0), firstTexture);
    presentFrame(acquired.get(), rendered.get(), 0.75f);
}

// Nothing reports when a present has finished waiting on its semaphore; a semaphore or fence let
// go right after its last use must still not be destroyed under the queue's feet.
TEST_F(VulkanSwapChainTest, SemaphoresAndFencesMayBeDestroyedRightAfterTheirLastUse) {
    openWindow();
    ASSERT_TRUE(swapChain->resize());
    for (int frame = 0; frame < 3; frame++) {
        auto acquired = device->createCommandSemaphore();
        auto rendered = device->createCommandSemaphore();
        presentFrame(acquired.get(), rendered.get(), frame / 3.0f);
    }
    auto acquired = device->createCommandSemaphore();
    uint32_t index = 0;
    ASSERT_TRUE(swapChain->acquireTexture(acquired.get(), &index));
    auto pending = device->createCommandFence();
    list->begin();
    RenderTextureBarrier toTarget{swapChain->getTexture(index), RenderTextureLayout::COLOR_WRITE};
    list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toTarget, 1);
    list->end();
    const RenderCommandList* lists[] = {list.get()};
    RenderCommandSemaphore* waits[] = {acquired.get()};
    queue->executeCommandLists(lists, 1, waits, 1, nullptr, 0, pending.get());
    pending.reset();
    acquired.reset();
}

}  // namespace
}  // namespace rhi::test
