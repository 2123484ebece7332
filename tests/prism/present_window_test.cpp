// The present thread on the machine's Vulkan driver, into a window of the X server: the image in
// the window, read back from the server, is the one the VI selects. The RDRAM image's colours are
// the 5-bit channels of RGBA5551 widened by bit replication (v << 3 | v >> 2), as the console's
// RDP does; the render targets' colours are cleared to values exact in 8 bits.

#include <SDL2/SDL.h>
#include <SDL2/SDL_vulkan.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "fake_workload_side.h"
#include "gpu_fixture.h"
#include "prism/application/application_window.h"
#include "prism/application/queue_shared_state.h"
#include "prism/queues/present_queue.h"
#include "test_window.h"
#include "window_pixels.h"

namespace {

using namespace rhi;

constexpr uint32_t kAddress = 0x100000;
constexpr uint32_t kWidth = 32;
constexpr uint32_t kHeight = 24;

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Quadrants of the RDRAM image, as RGBA5551 and as the widened 8-bit channels.
constexpr std::array<uint16_t, 4> kQuadrantPixels = {
    0xF801,  // (31, 0, 0)
    0x07C1,  // (0, 31, 0)
    0x003F,  // (0, 0, 31)
    0x823F,  // (16, 8, 31)
};
constexpr std::array<Rgb, 4> kQuadrantColors = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {132, 66, 255}}};

// A 32 x 24 16-bit picture: 512 output pixels of X_SCALE 64 and 88 half-lines of Y_SCALE 512, which
// the VI's 4-line rounding makes 24. The origin points one line into the framebuffer.
Prism::VI testVI() {
    Prism::VI vi;
    vi.status = 0x0002;
    vi.origin = kAddress + kWidth * 2;
    vi.width = kWidth;
    vi.h_start = (108u << 16) | 620u;
    vi.v_start = (37u << 16) | 125u;
    vi.x_scale = 64;
    vi.y_scale = 512;
    return vi;
}

// The picture's bytes as the screen update copies them out of guest RAM: host-order words.
std::vector<uint8_t> quadrantRAM() {
    std::vector<uint8_t> host(kWidth * kHeight * 2);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const uint16_t pixel = kQuadrantPixels[(y >= kHeight / 2 ? 2 : 0) + (x >= kWidth / 2 ? 1 : 0)];
            const uint32_t byte = (y * kWidth + x) * 2;
            host[byte ^ 3] = uint8_t(pixel >> 8);
            host[(byte + 1) ^ 3] = uint8_t(pixel);
        }
    }
    return host;
}

class PresentWindowTest : public prism_test::GpuTest {
protected:
    void SetUp() override {
        std::string reason;
        if (!display.start(reason)) {
            GTEST_SKIP() << reason;
        }
        GpuTest::SetUp();
        setupLibrary();
        ASSERT_TRUE(display.createWindow("present test", 64, 48)) << SDL_GetError();
        window = display.window();
        worker =
            std::make_unique<Prism::CommandWorker>(device.get(), "Present Graphics", RenderCommandListType::DIRECT);
        swapChain = display.createSwapChain(*device, *worker);
        ASSERT_TRUE(swapChain->isValid());
        shared.enhancementConfig.removeBorders = true;
    }

    void TearDown() override {
        if (!display.started()) {
            return;
        }
        queue.reset();
        // GPU objects go before the device.
        shared.interpolatedTargets.clear();
        shared.renderTargetManager = Prism::RenderTargetManager();
        swapChain.reset();
        worker.reset();
        GpuTest::TearDown();
    }

    void start(Prism::ApplicationWindow* appWindow = nullptr) {
        Prism::PresentQueue::Setup setup;
        setup.appWindow = appWindow;
        setup.device = device.get();
        setup.swapChain = swapChain.get();
        setup.worker = worker.get();
        setup.waitForWorkloadId = [this](uint64_t id) { workloads.wait(id); };
        setup.sharedState = &shared;
        setup.shaderLibrary = library.get();
        queue = std::make_unique<Prism::PresentQueue>();
        queue->setup(setup);
    }

    void queueQuadrants(uint64_t presentId, uint64_t workloadId = 0, const std::vector<uint8_t>& ram = quadrantRAM()) {
        Prism::PresentEntry& entry = queue->writeEntry();
        entry.vi = testVI();
        entry.ramCopy = ram;
        entry.presentId = presentId;
        entry.workloadId = workloadId;
        queue->advanceToNextPresent();
    }
    void presentQuadrants(uint64_t presentId = 1) {
        queueQuadrants(presentId);
        queue->waitForPresentId(presentId);
        queue->waitForCurrentPresent();
    }

    // The X server applies a new size asynchronously.
    bool resizeWindow(int width, int height) {
        SDL_SetWindowSize(window, width, height);
        for (int tries = 0; tries < 500; ++tries) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            int w = 0;
            int h = 0;
            SDL_Vulkan_GetDrawableSize(window, &w, &h);
            if (w == width && h == height) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // A colour target of the picture's size filled with one colour.
    void fillTarget(Prism::RenderTarget& target, Rgb color) {
        target.setupColor(worker.get(), kWidth, kHeight);
        const RenderTexture* colors[] = {target.texture.get()};
        RenderFramebufferDesc desc;
        desc.colorAttachments = colors;
        desc.colorAttachmentsCount = 1;
        auto framebuffer = device->createFramebuffer(desc);
        list->begin();
        const RenderTextureBarrier toWrite{target.texture.get(), RenderTextureLayout::COLOR_WRITE};
        list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toWrite, 1);
        list->setFramebuffer(framebuffer.get());
        list->clearColor(0, {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f});
        const RenderTextureBarrier toRead{target.texture.get(), RenderTextureLayout::SHADER_READ};
        list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toRead, 1);
        submitAndWait(*list);
    }

    // The window's pixel at the centre of each quadrant, read from the X server once the
    // presentation has arrived there (it travels asynchronously).
    std::array<Rgb, 4> windowQuadrants(const std::array<Rgb, 4>& awaited, int width = 64, int height = 48) {
        std::array<Rgb, 4> seen{};
        for (int tries = 0; tries < 500; ++tries) {
            const std::vector<uint32_t> pixels = prism_test::readWindowPixels(window, width, height);
            if (pixels.empty()) {
                ADD_FAILURE() << "the window cannot be read back";
                break;
            }
            for (int q = 0; q < 4; ++q) {
                const int x = q % 2 == 0 ? width / 4 : width * 3 / 4;
                const int y = q < 2 ? height / 4 : height * 3 / 4;
                const uint32_t pixel = pixels[size_t(y * width + x)];
                seen[q] = {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)};
            }
            if (seen == awaited) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return seen;
    }

    // Declared first, so that SDL ends after everything else of the test.
    prism_test::TestWindow display;
    SDL_Window* window = nullptr;
    std::unique_ptr<Prism::CommandWorker> worker;
    std::unique_ptr<RenderSwapChain> swapChain;
    Prism::QueueSharedState shared;
    prism_test::FakeWorkloadSide workloads;
    std::unique_ptr<Prism::PresentQueue> queue;
};

TEST_F(PresentWindowTest, RDRAMImageIsShownWhenNoFramebufferCoversTheVI) {
    start();
    presentQuadrants();
    EXPECT_EQ(windowQuadrants(kQuadrantColors), kQuadrantColors);
}

TEST_F(PresentWindowTest, FramebufferTargetIsShownInPlaceOfRDRAM) {
    shared.framebufferManager.get(kAddress, 2, kWidth, kHeight);
    const Rgb target = {40, 80, 120};
    fillTarget(*shared.renderTargetManager.get({kAddress, kWidth, 2, Prism::RenderTarget::kColor}), target);
    start();
    presentQuadrants();
    const std::array<Rgb, 4> expected = {target, target, target, target};
    EXPECT_EQ(windowQuadrants(expected), expected);
}

TEST_F(PresentWindowTest, ShowRAMImageOverridesTheFramebuffer) {
    shared.framebufferManager.get(kAddress, 2, kWidth, kHeight);
    fillTarget(*shared.renderTargetManager.get({kAddress, kWidth, 2, Prism::RenderTarget::kColor}), {40, 80, 120});
    start();
    queue->setShowRAMImage(true);
    presentQuadrants();
    EXPECT_EQ(windowQuadrants(kQuadrantColors), kQuadrantColors);
}

TEST_F(PresentWindowTest, InterpolatedFrameFollowsTheFramebufferItWasMadeFor) {
    shared.framebufferManager.get(kAddress, 2, kWidth, kHeight);
    fillTarget(*shared.renderTargetManager.get({kAddress, kWidth, 2, Prism::RenderTarget::kColor}), {40, 80, 120});
    shared.sceneAddresses = {kAddress};
    shared.sceneAddressSet = {kAddress};
    auto between = std::make_unique<Prism::RenderTarget>(0, Prism::RenderTarget::kColor, Prism::Multisampling{}, false);
    const Rgb interpolatedColor = {200, 100, 20};
    fillTarget(*between, interpolatedColor);
    shared.interpolatedTargets.push_back(std::move(between));
    // Two frames planned, the interpolated one generated; the workload thread stops there.
    shared.presentProgress[0] = {0, 1, 2, 1};
    start();
    presentQuadrants();
    const std::array<Rgb, 4> expected = {interpolatedColor, interpolatedColor, interpolatedColor, interpolatedColor};
    EXPECT_EQ(windowQuadrants(expected), expected);
    std::lock_guard lock(shared.progressMutex);
    EXPECT_EQ(shared.presentProgress[0].presented, 2u);
}

// The display-list state may name the framebuffer to show instead of the VI's; a name no
// framebuffer answers to leaves the VI's choice.
TEST_F(PresentWindowTest, ExplicitAddressNamesTheFramebufferShown) {
    constexpr uint32_t kOther = kAddress + 0x10000;
    const Rgb viColor = {40, 80, 120};
    const Rgb namedColor = {160, 20, 220};
    for (const auto& [address, color] : {std::pair{kAddress, viColor}, std::pair{kOther, namedColor}}) {
        shared.framebufferManager.get(address, 2, kWidth, kHeight);
        fillTarget(*shared.renderTargetManager.get({address, kWidth, 2, Prism::RenderTarget::kColor}), color);
    }
    start();
    const struct {
        uint32_t explicitAddress;
        Rgb shown;
    } cases[] = {{kOther, namedColor}, {kAddress + 0x20000, viColor}};
    uint64_t presentId = 0;
    for (const auto& c : cases) {
        Prism::PresentEntry& entry = queue->writeEntry();
        entry = Prism::PresentEntry{};
        entry.vi = testVI();
        entry.explicitAddress = c.explicitAddress;
        entry.hasExplicitAddress = true;
        entry.presentId = ++presentId;
        queue->advanceToNextPresent();
        queue->waitForPresentId(presentId);
        queue->waitForCurrentPresent();
        const std::array<Rgb, 4> expected = {c.shown, c.shown, c.shown, c.shown};
        EXPECT_EQ(windowQuadrants(expected), expected) << std::hex << c.explicitAddress;
    }
}

TEST_F(PresentWindowTest, InvisibleVIPresentsTheClearColour) {
    start();
    Prism::PresentEntry& entry = queue->writeEntry();
    entry.vi = testVI();
    entry.vi.status = 0;  // blank
    entry.ramCopy = quadrantRAM();
    entry.presentId = 1;
    queue->advanceToNextPresent();
    queue->waitForPresentId(1);
    queue->waitForCurrentPresent();
    const std::array<Rgb, 4> black = {};
    EXPECT_EQ(windowQuadrants(black), black);
    EXPECT_EQ(queue->presentTimer().historyIndex(), 1u);  // presented all the same
}

TEST_F(PresentWindowTest, SwapChainSizeAndDisplayRateReachTheSharedState) {
    Prism::ApplicationWindow appWindow;
    appWindow.setup(window, nullptr);
    appWindow.publish(0, 0, 75, false);
    start(&appWindow);
    presentQuadrants(1);
    {
        std::lock_guard lock(shared.configurationMutex);
        EXPECT_EQ(shared.swapChainWidth, 64u);
        EXPECT_EQ(shared.swapChainHeight, 48u);
        EXPECT_TRUE(shared.swapChainSizeChanged);
        EXPECT_EQ(shared.swapChainRate, 75u);
        shared.swapChainSizeChanged = false;
    }
    ASSERT_TRUE(resizeWindow(96, 72));
    presentQuadrants(2);
    {
        std::lock_guard lock(shared.configurationMutex);
        EXPECT_EQ(shared.swapChainWidth, 96u);
        EXPECT_EQ(shared.swapChainHeight, 72u);
        EXPECT_TRUE(shared.swapChainSizeChanged);
    }
    // The picture is drawn at the new size: its quadrants sit at the new window's quarters.
    EXPECT_EQ(windowQuadrants(kQuadrantColors, 96, 72), kQuadrantColors);
}

TEST_F(PresentWindowTest, OnlyTheNewestQueuedEntryIsDrawn) {
    workloads.hold(10);
    start();
    queueQuadrants(1, 10);
    workloads.waitUntilWaitedFor(10);
    // Two more screen updates arrive while the first waits for its workload: the older of them is
    // skipped without drawing, the newer one shown.
    std::vector<uint8_t> older = quadrantRAM();
    std::fill(older.begin(), older.end(), 0xFF);
    queueQuadrants(2, 11, older);
    queueQuadrants(3, 12);
    workloads.release(10);
    queue->waitForPresentId(3);
    queue->waitForCurrentPresent();
    EXPECT_EQ(workloads.waited(), (std::vector<uint64_t>{10, 11, 12}));
    EXPECT_EQ(queue->presentTimer().historyIndex(), 2u);  // entries 1 and 3 were presented
    EXPECT_EQ(windowQuadrants(kQuadrantColors), kQuadrantColors);
}

TEST_F(PresentWindowTest, ShownVIsAreKeptInTheHistoryButRepeatsAreNot) {
    start();
    const uint32_t origins[] = {kAddress, kAddress + 0x2000, kAddress + 0x4000};
    for (uint64_t i = 0; i < 3; ++i) {
        Prism::PresentEntry& entry = queue->writeEntry();
        entry.vi = testVI();
        entry.vi.origin = origins[i];
        entry.ramCopy = quadrantRAM();
        entry.presentId = i + 1;
        entry.repeat = i == 2;
        queue->advanceToNextPresent();
        queue->waitForPresentId(i + 1);
        queue->waitForCurrentPresent();
    }
    const Prism::VIHistory history = queue->viHistory();
    EXPECT_EQ(history.current().origin, origins[1]);
    EXPECT_EQ(history.recent(1).origin, origins[0]);
}

// Paints the top-left 8 x 8 pixels of each presented frame white, as the embedding program's
// interface would draw over the picture.
std::atomic<int> externalDraws{0};
void drawExternalUI(rhi::RenderCommandList* list, rhi::RenderFramebuffer* framebuffer) {
    ASSERT_NE(framebuffer, nullptr);
    const rhi::RenderRect corner{0, 0, 8, 8};
    list->clearColor(0, {1.0f, 1.0f, 1.0f, 1.0f}, &corner, 1);
    externalDraws.fetch_add(1);
}

TEST_F(PresentWindowTest, EmbeddingProgramDrawsOverEachPresentedFrame) {
    // Counted from this run's frames only: the count outlives the case, and a repeated run of the
    // program would otherwise find the draws of the runs before it.
    externalDraws.store(0);
    Prism::setExternalUICallbacks(nullptr, &drawExternalUI, nullptr);
    start();
    presentQuadrants(1);
    Prism::setExternalUICallbacks(nullptr, nullptr, nullptr);
    EXPECT_EQ(externalDraws.load(), 1);
    EXPECT_EQ(windowQuadrants(kQuadrantColors), kQuadrantColors);
    EXPECT_EQ(prism_test::readWindowPixels(window, 64, 48)[2 * 64 + 2], 0xFFFFFFu);
}

uint32_t farAboveAnyDisplay() { return 1000; }

TEST_F(PresentWindowTest, FrameRateTargetAboveTheDisplayTurnsVsyncOff) {
    start();
    presentQuadrants(1);
    EXPECT_TRUE(swapChain->isVsyncEnabled());
    Prism::setExternalFrameRateCallback(&farAboveAnyDisplay);
    presentQuadrants(2);
    EXPECT_FALSE(swapChain->isVsyncEnabled());
    Prism::setExternalFrameRateCallback(nullptr);
    presentQuadrants(3);
    EXPECT_TRUE(swapChain->isVsyncEnabled());
}

}  // namespace

namespace {

TEST(OwnWindowTest, WrapperCreatesAResizableVulkanWindowAndDestroysIt) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "no display: " << SDL_GetError();
    }
    uint32_t id = 0;
    {
        Prism::ApplicationWindow wrapper;
        ASSERT_TRUE(wrapper.setupNewWindow("Prism", nullptr));
        ASSERT_NE(wrapper.sdlWindow(), nullptr);
        EXPECT_TRUE(wrapper.ownsWindow());
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(wrapper.sdlWindow(), &width, &height);
        EXPECT_EQ(width, 1280);
        EXPECT_EQ(height, 720);
        const uint32_t flags = SDL_GetWindowFlags(wrapper.sdlWindow());
        EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
        EXPECT_NE(flags & SDL_WINDOW_VULKAN, 0u);
        EXPECT_STREQ(SDL_GetWindowTitle(wrapper.sdlWindow()), "Prism");
        id = SDL_GetWindowID(wrapper.sdlWindow());
    }
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
    SDL_Quit();
}

}  // namespace
