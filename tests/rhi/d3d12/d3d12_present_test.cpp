// The Direct3D 12 swap chain on a window of the test's own: its images are cleared and presented
// through a semaphore-ordered submission, and it follows the window's client size.
#include <windows.h>

#include <gtest/gtest.h>

#include "d3d12_device_required.h"
#include "rhi/d3d12/d3d12_interface.h"

namespace d3d12_present_test {

using namespace rhi;

constexpr uint32_t kWidth = 96;
constexpr uint32_t kHeight = 64;

// A frameless top-level window, so its client area is the size given and has no minimum; destroyed with the object.
class TestWindow {
public:
    TestWindow(uint32_t width, uint32_t height) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "VelmarchSwapChainTest";
        RegisterClassA(&windowClass);
        handle = CreateWindowA(windowClass.lpszClassName, "swap chain", WS_POPUP, 0, 0, int(width), int(height),
                               nullptr, nullptr, windowClass.hInstance, nullptr);
    }
    ~TestWindow() {
        if (handle != nullptr) {
            DestroyWindow(handle);
        }
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    void resizeClient(uint32_t width, uint32_t height) const {
        SetWindowPos(handle, nullptr, 0, 0, int(width), int(height), SWP_NOMOVE | SWP_NOZORDER);
    }

    HWND handle = nullptr;
};

class D3D12PresentTest : public testing::Test {
protected:
    void SetUp() override {
        renderInterface = createD3D12Interface();
        if (renderInterface == nullptr) {
            VELM_D3D12_UNAVAILABLE("DXGI made no factory (Wine's DXGI needs an X display to make one)");
        }
        device = renderInterface->createDevice("");
        if (device == nullptr) {
            VELM_D3D12_UNAVAILABLE("no hardware adapter gives a Direct3D 12 device at feature level 11_0");
        }
        ASSERT_NE(window.handle, nullptr);
        queue = device->createCommandQueue(RenderCommandListType::DIRECT);
        list = queue->createCommandList();
        fence = device->createCommandFence();
        acquired = device->createCommandSemaphore();
        drawn = device->createCommandSemaphore();
        RenderSwapChainDesc desc;
        desc.window.nativeWindow = window.handle;
        desc.format = RenderFormat::B8G8R8A8_UNORM;
        desc.textureCount = 2;
        desc.maxFrameLatency = 1;
        swapChain = queue->createSwapChain(desc);
        ASSERT_TRUE(swapChain->isValid());
    }

    // Acquires an image, clears it through a framebuffer and presents it; false when a step fails.
    bool presentCleared(const RenderColor& color) {
        uint32_t index = 0;
        if (!swapChain->acquireTexture(acquired.get(), &index)) {
            return false;
        }
        RenderTexture* image = swapChain->getTexture(index);
        if (image == nullptr) {
            return false;
        }
        const RenderTexture* colors[] = {image};
        RenderFramebufferDesc framebufferDesc;
        framebufferDesc.colorAttachments = colors;
        framebufferDesc.colorAttachmentsCount = 1;
        auto framebuffer = device->createFramebuffer(framebufferDesc);
        if (!framebuffer->isValid()) {
            return false;
        }
        list->begin();
        RenderTextureBarrier toTarget{image, RenderTextureLayout::COLOR_WRITE};
        list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toTarget, 1);
        list->setFramebuffer(framebuffer.get());
        list->clearColor(0, color);
        RenderTextureBarrier toPresent{image, RenderTextureLayout::PRESENT};
        list->barriers(RenderBarrierStage::NONE, nullptr, 0, &toPresent, 1);
        list->end();
        const RenderCommandList* lists[] = {list.get()};
        RenderCommandSemaphore* waits[] = {acquired.get()};
        RenderCommandSemaphore* signals[] = {drawn.get()};
        queue->executeCommandLists(lists, 1, waits, 1, signals, 1, fence.get());
        RenderCommandSemaphore* presentWaits[] = {drawn.get()};
        const bool presented = swapChain->present(index, presentWaits, 1);
        queue->waitForCommandFence(fence.get());
        return presented;
    }

    TestWindow window{kWidth, kHeight};
    std::unique_ptr<RenderInterface> renderInterface;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<RenderCommandQueue> queue;
    std::unique_ptr<RenderCommandList> list;
    std::unique_ptr<RenderCommandFence> fence;
    std::unique_ptr<RenderCommandSemaphore> acquired;
    std::unique_ptr<RenderCommandSemaphore> drawn;
    std::unique_ptr<RenderSwapChain> swapChain;
};

TEST_F(D3D12PresentTest, ClearedImagesArePresentedInTurn) {
    EXPECT_EQ(swapChain->getTextureCount(), 2u);
    EXPECT_EQ(swapChain->getWidth(), kWidth);
    EXPECT_EQ(swapChain->getHeight(), kHeight);
    EXPECT_FALSE(swapChain->needsResize());
    ASSERT_TRUE(presentCleared({1, 0, 0, 1}));
    ASSERT_TRUE(presentCleared({0, 1, 0, 1}));
    ASSERT_TRUE(presentCleared({0, 0, 1, 1}));
}

TEST_F(D3D12PresentTest, TheSwapChainFollowsTheWindowsClientSize) {
    ASSERT_TRUE(presentCleared({1, 0, 0, 1}));
    window.resizeClient(40, 30);
    EXPECT_TRUE(swapChain->needsResize());
    ASSERT_TRUE(swapChain->resize());
    EXPECT_FALSE(swapChain->needsResize());
    EXPECT_EQ(swapChain->getWidth(), 40u);
    EXPECT_EQ(swapChain->getHeight(), 30u);
    const RenderTexture* colors[] = {swapChain->getTexture(0)};
    ASSERT_NE(colors[0], nullptr);
    RenderFramebufferDesc framebufferDesc;
    framebufferDesc.colorAttachments = colors;
    framebufferDesc.colorAttachmentsCount = 1;
    auto framebuffer = device->createFramebuffer(framebufferDesc);
    EXPECT_EQ(framebuffer->getWidth(), 40u) << "the image has the new size";
    EXPECT_EQ(framebuffer->getHeight(), 30u);
    framebuffer.reset();
    EXPECT_TRUE(presentCleared({0, 1, 0, 1})) << "the resized images take a clear and a present";
}

}  // namespace d3d12_present_test
