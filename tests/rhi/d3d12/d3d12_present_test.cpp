// The Direct3D 12 swap chain on a window of the test's own: its images are cleared and presented
// through a semaphore-ordered submission, with the sync interval and flags of each present mode, and
// it follows the window's client size, keeping its images while the window has none.
#include <windows.h>

#include <gtest/gtest.h>

#include "d3d12_commands.h"
#include "d3d12_device_required.h"
#include "d3d12_resources.h"
#include "recording_swap_chain.h"
#include "rhi/d3d12/d3d12_interface.h"

namespace d3d12_present_test {

using namespace rhi;
using rhi::test::RecordingSwapChain;
using rhi::test::SwapChainRecordingScope;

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
        makeSwapChain(false);
    }

    // The fixture's swap chain of two images on the window, in place of the one before.
    void makeSwapChain(bool presentWait) {
        swapChain.reset();
        RenderSwapChainDesc desc;
        desc.window.nativeWindow = window.handle;
        desc.format = RenderFormat::B8G8R8A8_UNORM;
        desc.textureCount = 2;
        desc.maxFrameLatency = 1;
        desc.presentWait = presentWait;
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

TEST_F(D3D12PresentTest, TheSwapChainIsMadeFlipModelAndPacedByItsFrameLatency) {
    IDXGISwapChain3* dxgi = static_cast<D3D12SwapChain&>(*swapChain).swapChain;
    DXGI_SWAP_CHAIN_DESC1 desc = {};
    ASSERT_TRUE(SUCCEEDED(dxgi->GetDesc1(&desc)));
    EXPECT_EQ(desc.Width, kWidth);
    EXPECT_EQ(desc.Height, kHeight);
    EXPECT_EQ(desc.Format, DXGI_FORMAT_B8G8R8A8_UNORM);
    EXPECT_EQ(desc.BufferCount, 2u);
    EXPECT_EQ(desc.SwapEffect, DXGI_SWAP_EFFECT_FLIP_DISCARD);
    EXPECT_NE(desc.Flags & DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT, 0u);
    UINT latency = 0;
    ASSERT_TRUE(SUCCEEDED(dxgi->GetMaximumFrameLatency(&latency)));
    EXPECT_EQ(latency, 1u);
    // With a latency of one frame the waitable object is signalled again after each present.
    for (int frame = 0; frame < 3; ++frame) {
        swapChain->wait();
        ASSERT_TRUE(presentCleared({0, 1, 0, 1})) << "frame " << frame;
    }
}

TEST_F(D3D12PresentTest, EachPresentModeAsksForItsSyncIntervalAndFlags) {
    // Tearing is asked for only when vsync is off and the swap chain was made to allow it.
    struct Mode {
        bool presentWait;
        bool vsync;
        UINT syncInterval;
        bool tearingIfAllowed;
    };
    const Mode modes[] = {
        {false, true, 1, false}, {true, true, 0, false}, {false, false, 0, true}, {true, false, 0, true}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(testing::Message() << "present wait " << mode.presentWait << ", vsync " << mode.vsync);
        makeSwapChain(mode.presentWait);
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_TRUE(swapChain->isVsyncEnabled()) << "a new swap chain waits for the display";
        swapChain->setVsyncEnabled(mode.vsync);
        EXPECT_EQ(swapChain->isVsyncEnabled(), mode.vsync);
        IDXGISwapChain3* dxgi = static_cast<D3D12SwapChain&>(*swapChain).swapChain;
        DXGI_SWAP_CHAIN_DESC1 desc = {};
        ASSERT_TRUE(SUCCEEDED(dxgi->GetDesc1(&desc)));
        const bool tearingAllowed = (desc.Flags & DXGI_SWAP_CHAIN_FLAG_ALLOW_TEARING) != 0;
        RecordingSwapChain recorder(dxgi);
        {
            SwapChainRecordingScope scope(*swapChain, recorder);
            EXPECT_TRUE(presentCleared({0, 1, 0, 1}));
        }
        ASSERT_EQ(recorder.presents.size(), 1u);
        EXPECT_EQ(recorder.presents[0].syncInterval, mode.syncInterval);
        EXPECT_EQ(recorder.presents[0].flags,
                  mode.tearingIfAllowed && tearingAllowed ? UINT(DXGI_PRESENT_ALLOW_TEARING) : 0u);
    }
}

TEST_F(D3D12PresentTest, AWindowWithoutAClientAreaKeepsItsImagesUntilItHasOneAgain) {
    ASSERT_TRUE(presentCleared({1, 0, 0, 1}));
    IDXGISwapChain3* dxgi = static_cast<D3D12SwapChain&>(*swapChain).swapChain;
    DXGI_SWAP_CHAIN_DESC1 desc = {};
    ASSERT_TRUE(SUCCEEDED(dxgi->GetDesc1(&desc)));
    const RenderTexture* before = swapChain->getTexture(0);
    RecordingSwapChain recorder(dxgi);
    {
        SwapChainRecordingScope scope(*swapChain, recorder);
        window.resizeClient(0, 0);
        EXPECT_TRUE(swapChain->needsResize());
        EXPECT_FALSE(swapChain->resize()) << "nothing to resize to";
        EXPECT_TRUE(swapChain->isEmpty());
        EXPECT_EQ(swapChain->getWidth(), 0u);
        EXPECT_EQ(swapChain->getTexture(0), before);
        EXPECT_NE(static_cast<const D3D12Texture*>(before)->resource, nullptr) << "the old image is kept";
        EXPECT_TRUE(recorder.resizes.empty());
        window.resizeClient(50, 20);
        EXPECT_TRUE(swapChain->needsResize());
        ASSERT_TRUE(swapChain->resize());
    }
    // The buffers keep their count and format; the flags are those the swap chain was made with,
    // as resizing asks.
    ASSERT_EQ(recorder.resizes.size(), 1u);
    EXPECT_EQ(recorder.resizes[0].bufferCount, 0u);
    EXPECT_EQ(recorder.resizes[0].width, 50u);
    EXPECT_EQ(recorder.resizes[0].height, 20u);
    EXPECT_EQ(recorder.resizes[0].format, DXGI_FORMAT_UNKNOWN);
    EXPECT_EQ(recorder.resizes[0].flags, desc.Flags);
    EXPECT_FALSE(swapChain->isEmpty());
    EXPECT_EQ(swapChain->getWidth(), 50u);
    EXPECT_EQ(swapChain->getHeight(), 20u);
    EXPECT_EQ(static_cast<const D3D12Texture*>(swapChain->getTexture(1))->desc.width, 50u);
    EXPECT_TRUE(presentCleared({0, 0, 1, 1}));
}

}  // namespace d3d12_present_test
