// The Vulkan swap chain's Win32 side: the surface it makes on a window, the size it reads from the
// window's client area, and a swap chain on Wine's Vulkan device that follows the window's size
// and presents.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rhi/vulkan/vulkan_interface.h"
#include "vulkan_window_system.h"

namespace rhi {
namespace {

constexpr int kClientWidth = 320;
constexpr int kClientHeight = 200;

// A window of its own class whose client area is kClientWidth by kClientHeight, never shown; with
// WS_MINIMIZE it starts minimised.
class Win32Window {
public:
    explicit Win32Window(DWORD style = 0) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        RegisterClassW(&windowClass);
        RECT outer{0, 0, kClientWidth, kClientHeight};
        AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
        handle = CreateWindowExW(0, kClassName, L"vulkan surface", WS_OVERLAPPEDWINDOW | style, 0, 0,
                                 outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    }
    ~Win32Window() {
        DestroyWindow(handle);
        UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
    }
    RenderWindow window() const { return RenderWindow{nullptr, handle}; }

    HWND handle = nullptr;

private:
    static constexpr const wchar_t* kClassName = L"VelmVulkanSurfaceTest";
};

struct SizeRead {
    uint32_t width = 0xDEAD;
    uint32_t height = 0xBEEF;
};

SizeRead drawableSizeOf(const RenderWindow& window) {
    SizeRead read;
    vulkan_window_system::drawableSize(window, &read.width, &read.height);
    return read;
}

TEST(VulkanWin32Window, TheDrawableSizeIsTheClientAreaAndNothingWhileMinimisedOrAbsent) {
    Win32Window window;
    ASSERT_NE(window.handle, nullptr);
    const SizeRead shown = drawableSizeOf(window.window());
    EXPECT_EQ(shown.width, uint32_t(kClientWidth));
    EXPECT_EQ(shown.height, uint32_t(kClientHeight));

    Win32Window minimisedWindow(WS_MINIMIZE);
    ASSERT_TRUE(IsIconic(minimisedWindow.handle));
    const SizeRead minimised = drawableSizeOf(minimisedWindow.window());
    EXPECT_EQ(minimised.width, 0u);
    EXPECT_EQ(minimised.height, 0u);

    const SizeRead absent = drawableSizeOf(RenderWindow{});
    EXPECT_EQ(absent.width, 0u);
    EXPECT_EQ(absent.height, 0u);
}

class VulkanWin32Surface : public ::testing::Test {
protected:
    void SetUp() override {
        created = createVulkanInterface(VulkanInterfaceOptions{});
        ASSERT_NE(created, nullptr);
        instance = static_cast<VulkanInterface&>(*created).instance;
    }

    std::unique_ptr<RenderInterface> created;
    VkInstance instance = VK_NULL_HANDLE;
};

TEST_F(VulkanWin32Surface, AWindowGetsASurfaceWhoseExtentIsItsClientArea) {
    Win32Window window;
    ASSERT_NE(window.handle, nullptr);
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    ASSERT_TRUE(vulkan_window_system::createSurface(instance, window.window(), &surface));
    ASSERT_NE(surface, VK_NULL_HANDLE);

    uint32_t count = 0;
    vkEnumeratePhysicalDevices(instance, &count, nullptr);
    ASSERT_GT(count, 0u);
    VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
    count = 1;
    vkEnumeratePhysicalDevices(instance, &count, &physicalDevice);
    VkSurfaceCapabilitiesKHR capabilities{};
    ASSERT_EQ(vkGetPhysicalDeviceSurfaceCapabilitiesKHR(physicalDevice, surface, &capabilities), VK_SUCCESS);
    EXPECT_EQ(capabilities.currentExtent.width, uint32_t(kClientWidth));
    EXPECT_EQ(capabilities.currentExtent.height, uint32_t(kClientHeight));
    vkDestroySurfaceKHR(instance, surface, nullptr);
}

TEST_F(VulkanWin32Surface, NoWindowIsReportedAndLeavesNoSurface) {
    VkSurfaceKHR surface = reinterpret_cast<VkSurfaceKHR>(std::uintptr_t{0x5A5A});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(vulkan_window_system::createSurface(instance, RenderWindow{}, &surface));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "vkCreateWin32SurfaceKHR failed with error code 0xFFFFFFFD.\n");
    EXPECT_EQ(surface, VK_NULL_HANDLE);
}

// The whole path the renderer takes: a device, its direct queue and a swap chain on the window,
// made by the first resize at the client area's size and remade at the new one.
TEST_F(VulkanWin32Surface, ASwapChainFollowsTheClientAreaAndPresents) {
    Win32Window window;
    ASSERT_NE(window.handle, nullptr);
    const std::unique_ptr<RenderDevice> device = created->createDevice("");
    ASSERT_NE(device, nullptr);
    const std::unique_ptr<RenderCommandQueue> queue = device->createCommandQueue(RenderCommandListType::DIRECT);
    RenderSwapChainDesc desc;
    desc.window = window.window();
    desc.format = RenderFormat::B8G8R8A8_UNORM;
    desc.textureCount = 2;
    std::unique_ptr<RenderSwapChain> swapChain = queue->createSwapChain(desc);
    ASSERT_TRUE(swapChain->isValid());
    ASSERT_TRUE(swapChain->resize());
    EXPECT_EQ(swapChain->getWidth(), uint32_t(kClientWidth));
    EXPECT_EQ(swapChain->getHeight(), uint32_t(kClientHeight));
    EXPECT_EQ(swapChain->getWindow().nativeWindow, window.handle);

    RECT outer{0, 0, kClientWidth / 2, kClientHeight / 4};
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    ASSERT_TRUE(SetWindowPos(window.handle, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_TRUE(swapChain->needsResize());
    ASSERT_TRUE(swapChain->resize());
    EXPECT_EQ(swapChain->getWidth(), uint32_t(kClientWidth / 2));
    EXPECT_EQ(swapChain->getHeight(), uint32_t(kClientHeight / 4));

    const auto acquired = device->createCommandSemaphore();
    const auto rendered = device->createCommandSemaphore();
    const auto fence = device->createCommandFence();
    const auto list = queue->createCommandList();
    uint32_t index = 0;
    ASSERT_TRUE(swapChain->acquireTexture(acquired.get(), &index));
    RenderTexture* texture = swapChain->getTexture(index);
    ASSERT_NE(texture, nullptr);
    const RenderTexture* colors[] = {texture};
    RenderFramebufferDesc framebufferDesc;
    framebufferDesc.colorAttachments = colors;
    framebufferDesc.colorAttachmentsCount = 1;
    const auto framebuffer = device->createFramebuffer(framebufferDesc);
    list->begin();
    RenderTextureBarrier toTarget{texture, RenderTextureLayout::COLOR_WRITE};
    list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toTarget, 1);
    list->setFramebuffer(framebuffer.get());
    list->clearColor(0, {0.25f, 0.5f, 0.75f, 1.0f});
    RenderTextureBarrier toPresent{texture, RenderTextureLayout::PRESENT};
    list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toPresent, 1);
    list->end();
    const RenderCommandList* lists[] = {list.get()};
    RenderCommandSemaphore* waits[] = {acquired.get()};
    RenderCommandSemaphore* signals[] = {rendered.get()};
    queue->executeCommandLists(lists, 1, waits, 1, signals, 1, fence.get());
    EXPECT_TRUE(swapChain->present(index, signals, 1));
    queue->waitForCommandFence(fence.get());
    swapChain.reset();
}

}  // namespace
}  // namespace rhi
