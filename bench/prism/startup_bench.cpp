// Start-up to the first presented frame on the machine's Vulkan driver, into a window of the X
// server: the renderer application is made and set up as the shell does it, the first frame's
// raw RDP list (a fill clear and a combiner-drawn rectangle, ending in a full sync) is handed to
// it, the VI points at the frame's image, and the clock stops once the present thread has
// presented it. Beside it the floor, alternated with it in every iteration: the least any Vulkan
// program pays for its first frame (an interface, a device, a swap chain on the same window, one
// cleared image presented).

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "formats/vi_registers.h"
#include "prism/application/application.h"
#include "prism/queues/present_queue.h"
#include "rhi/vulkan/vulkan_interface.h"
#include "test_support/guest_ram.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 240;
constexpr uint32_t kList = 0x10000;
constexpr uint32_t kColorImage = 0x100000;

// The first frame: a fill-mode clear of the whole image, then a rectangle in one-cycle mode whose
// colour the combiner takes from the primitive colour, then the full sync.
constexpr uint32_t kFrame[][2] = {
    {0xFF10013F, kColorImage},  // the colour image: RGBA16, 320 wide
    {0xED000000, 0x005003C0},   // scissor 0, 0 - 320, 240
    {0xEF3000F0, 0x00000000},   // fill cycle
    {0xF7000000, 0x21472147},   // fill colour
    {0xF64FC3BC, 0x00000000},   // the clear
    {0xE7000000, 0x00000000},   // pipe sync
    {0xEF0000F0, 0x00000000},   // one cycle, no blending, no depth
    {0xFCFFFFFF, 0xFFFDF6FB},   // colour and alpha: the primitive colour
    {0xFA000000, 0xFF8020FF},   // primitive colour
    {0xF618C114, 0x000F00A0},   // the rectangle: 60, 40 - 99, 69
    {0xE9000000, 0x00000000},   // full sync
};

// The VI of a 320 x 240 RGBA16 picture of the frame's colour image.
constexpr uint32_t kVi[formats::vi::kRegisterCount] = {0x00003002, kColorImage, kWidth,     0x00000002, 0x00000000,
                                                       0x03E52239, 0x0000020D,  0x00000C15, 0x0C150C15, 0x006C02EC,
                                                       0x002501FF, 0x000E0204,  0x00000200, 0x00000400};

// One SDL window for the whole run: the shell makes its window before the renderer starts.
struct Window {
    Window() {
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            window = SDL_CreateWindow("start-up", 0, 0, int(kWidth), int(kHeight), SDL_WINDOW_VULKAN);
        }
    }
    ~Window() {
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
    SDL_Window* window = nullptr;
};

// Set-up to the first presented frame, timed until it has been presented (the application's end
// is not); false when nothing was presented.
bool startToFirstPresent(SDL_Window* window, test_support::GuestRam& ram, Clock::time_point& presented) {
    uint32_t miInterrupt = 0;
    Prism::ApplicationCore core;
    core.window = window;
    core.rdram = ram.rdram();
    core.miInterrupt = &miInterrupt;
    core.checkInterrupts = [] {};
    for (uint32_t i = 0; i < formats::vi::kRegisterCount; ++i) {
        core.vi[i] = &kVi[i];
    }
    Prism::ApplicationConfiguration configuration;
    configuration.detectDataPath = false;
    configuration.useConfigurationFile = false;
    Prism::Application app(core, configuration);
    if (app.setup(0) != 0) {
        return false;
    }
    app.processDisplayLists(ram.rdram(), kList, kList + sizeof kFrame, false);
    app.updateScreen();
    // The id is published before the image is presented, while the present thread still holds
    // the entry it is handling.
    app.presentQueue->waitForPresentId(1);
    app.presentQueue->waitForCurrentPresent();
    presented = Clock::now();
    // The present thread laps its timer at every image it presents, and at nothing else.
    return app.presentQueue->presentTimer().historyIndex() == 1;
}

// The floor: a bare device and swap chain, one cleared image presented, timed as the application
// is; false when any step failed.
bool bareFirstPresent(SDL_Window* window, Clock::time_point& presented) {
    using namespace rhi;
    const std::unique_ptr<RenderInterface> interface = createVulkanInterface();
    const std::unique_ptr<RenderDevice> device = interface != nullptr ? interface->createDevice("") : nullptr;
    if (device == nullptr) {
        return false;
    }
    const std::unique_ptr<RenderCommandQueue> queue = device->createCommandQueue(RenderCommandListType::DIRECT);
    const std::unique_ptr<RenderCommandList> list = queue->createCommandList();
    const std::unique_ptr<RenderCommandFence> fence = device->createCommandFence();
    const std::unique_ptr<RenderCommandSemaphore> acquired = device->createCommandSemaphore();
    const std::unique_ptr<RenderCommandSemaphore> rendered = device->createCommandSemaphore();
    RenderSwapChainDesc desc;
    desc.window = RenderWindow{window};
    desc.format = RenderFormat::B8G8R8A8_UNORM;
    desc.textureCount = 2;
    const std::unique_ptr<RenderSwapChain> swapChain = queue->createSwapChain(desc);
    uint32_t index = 0;
    if (!swapChain->resize() || !swapChain->acquireTexture(acquired.get(), &index)) {
        return false;
    }
    RenderTexture* texture = swapChain->getTexture(index);
    const RenderTexture* colors[] = {texture};
    RenderFramebufferDesc framebufferDesc;
    framebufferDesc.colorAttachments = colors;
    framebufferDesc.colorAttachmentsCount = 1;
    const std::unique_ptr<RenderFramebuffer> framebuffer = device->createFramebuffer(framebufferDesc);
    list->begin();
    RenderTextureBarrier toTarget{texture, RenderTextureLayout::COLOR_WRITE};
    list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toTarget, 1);
    list->setFramebuffer(framebuffer.get());
    list->clearColor(0, {0.13f, 0.32f, 0.65f, 1.0f});
    RenderTextureBarrier toPresent{texture, RenderTextureLayout::PRESENT};
    list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toPresent, 1);
    list->end();
    const RenderCommandList* lists[] = {list.get()};
    RenderCommandSemaphore* waits[] = {acquired.get()};
    RenderCommandSemaphore* signals[] = {rendered.get()};
    queue->executeCommandLists(lists, 1, waits, 1, signals, 1, fence.get());
    const bool shown = swapChain->present(index, signals, 1);
    queue->waitForCommandFence(fence.get());
    presented = Clock::now();
    return shown;
}

void BM_StartUpToFirstPresent(benchmark::State& state) {
    static Window window;
    if (window.window == nullptr) {
        state.SkipWithError("no window: the benchmark needs an X display");
        return;
    }
    test_support::GuestRam ram;
    for (uint32_t i = 0; i < sizeof kFrame / sizeof kFrame[0]; ++i) {
        ram.mem().set_u32(kGuestRamBase + kList + 8 * i, kFrame[i][0]);
        ram.mem().set_u32(kGuestRamBase + kList + 8 * i + 4, kFrame[i][1]);
    }
    Clock::duration startUp{};
    Clock::duration floor{};
    for (auto _ : state) {
        Clock::time_point presented;
        Clock::time_point floorPresented;
        const auto start = Clock::now();
        const bool shown = startToFirstPresent(window.window, ram, presented);
        const auto between = Clock::now();
        const bool floorShown = bareFirstPresent(window.window, floorPresented);
        if (!shown || !floorShown) {
            state.SkipWithError(shown ? "the floor presented nothing" : "the renderer presented nothing");
            return;
        }
        startUp += presented - start;
        floor += floorPresented - between;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double startUpSeconds = std::chrono::duration<double>(startUp).count() / iterations;
    const double floorSeconds = std::chrono::duration<double>(floor).count() / iterations;
    state.counters["first_present_ms"] = 1000.0 * startUpSeconds;
    state.counters["floor_ms"] = 1000.0 * floorSeconds;
    state.counters["floor_time_ratio"] = startUpSeconds / floorSeconds;
}
BENCHMARK(BM_StartUpToFirstPresent)->Unit(benchmark::kMillisecond);

}  // namespace
