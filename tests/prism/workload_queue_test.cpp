// The workload queue and its thread on the device: workloads filled at the write cursor are
// rendered in order, their fence ids published, the frame count follows the display rate, and a
// game frame drawn between two others puts the model half-way. The thread's clock is the test's,
// which stands still, so no frame is ever skipped for being late.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gpu_fixture.h"
#include "prism/framebuffers/framebuffer_manager_lookup.h"
#include "prism/queues/workload_queue.h"
#include "prism_fixture.h"
#include "watchdog.h"

namespace prism_test {
namespace {

using Prism::Workload;

constexpr uint32_t kColorImage = 0x100000;
constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 240;

class WorkloadQueueTest : public GpuTest, protected DisplayListHarness {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        setupLibrary(highPrecision);
        worker = std::make_unique<Prism::CommandWorker>(device.get(), "Workload Graphics",
                                                        rhi::RenderCommandListType::DIRECT);
        copyWorker =
            std::make_unique<Prism::CommandWorker>(device.get(), "Texture Copy", rhi::RenderCommandListType::COPY);
        const Prism::Multisampling multisampling =
            Prism::Multisampling::make(1, device->getCapabilities().sampleLocations);
        // No pipeline threads: the frames draw with the ubershader alone (see start) and build
        // only the variants their draws use.
        shaderCache = std::make_unique<Prism::RasterShaderCache>(1, 0);
        shaderCache->setup(device.get(), rhi::RenderShaderFormat::SPIRV, *library, multisampling);
        textures = std::make_unique<Prism::TextureCache>(worker.get(), copyWorker.get(), library.get());
        for (auto& uploader : uploaders) {
            uploader = std::make_unique<Prism::BufferUploader>(device.get());
        }
        shared = std::make_unique<Prism::QueueSharedState>();
        shared->renderTargetManager.setMultisampling(multisampling);
        shared->renderTargetManager.setHighPrecisionColor(highPrecision);
        if (highPrecision) {
            state.setup(
                {Prism::UserConfiguration{}, Prism::EmulatorConfiguration{}, Prism::EnhancementConfiguration{}, true});
        }
        startTask();
        state.setWorkloadConsumer([this](Workload& w) { handed = w; });
    }

    void TearDown() override {
        queue.reset();
        shared.reset();
        textures.reset();
        for (auto& uploader : uploaders) {
            uploader.reset();
        }
        shaderCache.reset();
        copyWorker.reset();
        worker.reset();
        GpuTest::TearDown();
    }

    static uint64_t stillClock() { return 1000; }

    void start(Prism::UserConfiguration::RefreshRate refresh, int32_t target = 60,
               std::function<uint64_t()> clock = stillClock, bool idleWork = false) {
        Prism::UserConfiguration user;
        user.resolution = Prism::UserConfiguration::Resolution::Original;
        user.refreshRate = refresh;
        user.refreshRateTarget = target;
        user.idleWorkActive = idleWork;
        shared->setUserConfig(user, false);
        queue = std::make_unique<Prism::WorkloadQueue>();
        Prism::WorkloadQueue::Setup setup;
        setup.device = device.get();
        setup.worker = worker.get();
        setup.drawDataUploader = uploaders[0].get();
        setup.tileUploader = uploaders[1].get();
        setup.sharedState = shared.get();
        setup.rasterShaderCache = shaderCache.get();
        setup.textureCache = textures.get();
        setup.shaderLibrary = library.get();
        setup.graphicsApi = 1;
        setup.clock = std::move(clock);
        queue->setup(setup);
        queue->ubershadersOnly = 1;
    }

    // The present thread showed the colour image: its scenes may be interpolated.
    void markDisplayed() {
        std::lock_guard lock(shared->framebufferMutex);
        shared->framebufferManager.get(kColorImage, 2, kWidth, kHeight).displayed = true;
    }

    // Fills the slot at the write cursor as the Gfx Thread does and waits until it is rendered.
    Prism::WorkloadReport submit(const Workload& contents, uint32_t viRate, uint64_t fenceId) {
        Workload& slot = queue->workload(queue->writeCursor());
        slot = contents;
        slot.frameRate = viRate;
        slot.workloadId = fenceId;
        slot.presentId = 7;
        queue->advanceToNextWorkload();
        queue->waitForWorkloadId(fenceId);
        // The report is written once the whole workload is done.
        for (;;) {
            const Prism::WorkloadReport report = queue->lastReport();
            if (report.fenceId == fenceId) {
                return report;
            }
            std::this_thread::yield();
        }
    }

    // The colour image's render target as 8-bit RGBA, empty while nothing has drawn into it.
    std::vector<uint8_t> colorImagePixels() {
        std::lock_guard lock(shared->renderTargetMutex);
        Prism::RenderTarget* target =
            shared->renderTargetManager.get({kColorImage, kWidth, 2, Prism::RenderTarget::kColor});
        if (target->isEmpty()) {
            return {};
        }
        return readTexture(*target->texture, kWidth, kHeight, target->format, 4);
    }

    // A pair that drew into the colour image but holds no draws, so it renders quickly.
    static Workload emptyScene() {
        Workload w;
        w.reset(0);
        w.addFramebufferPair(kColorImage, 0, 2, kWidth, 0x200000);
        w.framebufferPairs[0].drawColorRect = {0, 0, int32_t(kWidth) * 4, int32_t(kHeight) * 4};
        return w;
    }

    // The colour format of the library, the raster pipelines, the display lists' shaders and the
    // targets the queue makes: set by a fixture before SetUp, as the application does for all.
    bool highPrecision = false;
    std::unique_ptr<Prism::CommandWorker> worker;
    std::unique_ptr<Prism::CommandWorker> copyWorker;
    std::unique_ptr<Prism::RasterShaderCache> shaderCache;
    std::unique_ptr<Prism::TextureCache> textures;
    std::array<std::unique_ptr<Prism::BufferUploader>, 2> uploaders;
    std::unique_ptr<Prism::QueueSharedState> shared;
    std::unique_ptr<Prism::WorkloadQueue> queue;
    std::optional<Workload> handed;
};

TEST_F(WorkloadQueueTest, EachWorkloadIsRenderedOnceWhenTheRateFollowsTheGame) {
    start(Prism::UserConfiguration::RefreshRate::Original);
    markDisplayed();
    for (uint64_t id = 1; id <= 6; id++) {
        const Prism::WorkloadReport report = submit(emptyScene(), 30, id);
        EXPECT_EQ(report.frames, 1u) << id;
        EXPECT_FALSE(report.interpolated) << id;
        EXPECT_EQ(report.deltaTime, 1.0f / 30.0f) << id;
    }
    EXPECT_EQ(queue->processedWorkloadId(), 6u);
}

TEST_F(WorkloadQueueTest, AGameAt30OnADisplayAt144GetsFourFiveFiveFiveFiveFourFrames) {
    start(Prism::UserConfiguration::RefreshRate::Manual, 144);
    markDisplayed();
    std::vector<uint32_t> frames;
    for (uint64_t id = 1; id <= 6; id++) {
        const Prism::WorkloadReport report = submit(emptyScene(), 30, id);
        EXPECT_TRUE(report.interpolated) << id;
        EXPECT_EQ(report.rendered, report.frames) << id;
        EXPECT_EQ(report.deltaTime, 1.0f / 144.0f) << id;
        frames.push_back(report.frames);
    }
    EXPECT_EQ(frames, (std::vector<uint32_t>{4, 5, 5, 5, 5, 4}));
    std::lock_guard lock(shared->progressMutex);
    const Prism::PresentProgress& progress = shared->presentProgress[shared->presentProgressIndex];
    // The first frame goes into the framebuffer's own target, the other three into their own.
    EXPECT_EQ(progress.total, 4u);
    EXPECT_EQ(progress.generated, 3u);
    EXPECT_EQ(shared->sourceRate, 30u);
}

// A clock that moves a second at every reading: each frame after the first misses the game
// frame's 33 ms, so it is skipped, and the present thread learns that no more are coming.
TEST_F(WorkloadQueueTest, FramesThatWouldMissTheGameFramesBudgetAreSkipped) {
    std::atomic<uint64_t> time{0};
    start(Prism::UserConfiguration::RefreshRate::Manual, 144, [&] { return time += 1000000; });
    markDisplayed();
    const Prism::WorkloadReport report = submit(emptyScene(), 30, 1);
    EXPECT_EQ(report.frames, 4u);
    EXPECT_EQ(report.rendered, 1u);
    std::lock_guard lock(shared->progressMutex);
    const Prism::PresentProgress& progress = shared->presentProgress[shared->presentProgressIndex];
    EXPECT_EQ(progress.generated, 0u);
    EXPECT_EQ(progress.stopped, 1u);
}

TEST_F(WorkloadQueueTest, AWorkloadOfAnUnknownRateIsRenderedOnceAtAThirtiethOfASecond) {
    start(Prism::UserConfiguration::RefreshRate::Manual, 144);
    markDisplayed();
    const Prism::WorkloadReport report = submit(emptyScene(), 0, 1);
    EXPECT_EQ(report.frames, 1u);
    EXPECT_FALSE(report.interpolated);
    EXPECT_EQ(report.deltaTime, 1.0f / 30.0f);
}

// Queued faster than the thread renders them, every workload is still rendered and its id
// published, in order; the ring lets the Gfx Thread run at most three ahead.
TEST_F(WorkloadQueueTest, WorkloadsQueuedBackToBackAreAllPublished) {
    start(Prism::UserConfiguration::RefreshRate::Original);
    for (uint64_t id = 1; id <= 9; id++) {
        Workload& slot = queue->workload(queue->writeCursor());
        slot = Workload{};
        slot.reset(0);
        slot.workloadId = id;
        slot.frameRate = 30;
        queue->advanceToNextWorkload();
    }
    queue->waitForWorkloadId(9);
    EXPECT_EQ(queue->processedWorkloadId(), 9u);
}

// With the idle dispatches running and the workload thread waiting for work, the destructor
// stops and joins both before the worker they record on goes.
TEST_F(WorkloadQueueTest, TheDestructorJoinsBothThreadsWhileTheIdleThreadDispatches) {
    start(Prism::UserConfiguration::RefreshRate::Original, 60, stillClock, true);
    submit(emptyScene(), 30, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    queue.reset();
    worker.reset();
}

// While the thread is held inside workload 0, the Gfx Thread fills slots 1 and 2; the third
// advance would move the write cursor onto the oldest unfinished slot, so it waits, without
// spinning, until workload 0 is done.
TEST_F(WorkloadQueueTest, TheThirdAdvanceWaitsUntilTheFirstWorkloadIsDone) {
    std::mutex holdMutex;
    std::condition_variable holdCondition;
    bool held = true;
    start(Prism::UserConfiguration::RefreshRate::Original, 60, [&] {
        std::unique_lock lock(holdMutex);
        holdCondition.wait(lock, [&] { return !held; });
        return uint64_t(1000);
    });
    std::atomic<int> advances{0};
    std::thread gfx([&] {
        for (uint64_t id = 1; id <= 3; id++) {
            Workload& slot = queue->workload(queue->writeCursor());
            slot.reset(0);
            slot.workloadId = id;
            slot.frameRate = 30;
            queue->advanceToNextWorkload();
            advances += 1;
        }
    });
    while (advances.load() < 2) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(advances.load(), 2);
    EXPECT_EQ(queue->processedWorkloadId(), 0u);
    {
        std::lock_guard lock(holdMutex);
        held = false;
    }
    holdCondition.notify_all();
    gfx.join();
    EXPECT_EQ(advances.load(), 3);
    queue->waitForWorkloadId(3);
    EXPECT_EQ(queue->processedWorkloadId(), 3u);
}

// Interpolated frames were generated for the selected record, but the present thread never began
// showing them (the next entry may be waiting for this very workload): a discard of the
// framebuffers goes ahead without them.
TEST_F(WorkloadQueueTest, ADiscardDoesNotWaitForFramesNobodyShows) {
    start(Prism::UserConfiguration::RefreshRate::Manual, 144);
    markDisplayed();
    {
        std::scoped_lock lock(shared->configurationMutex, shared->progressMutex);
        shared->discardFramebuffers = true;
        shared->presentProgress[shared->presentProgressIndex] = {0, 3, 4, 0, 0};
    }
    finishWithin(
        std::chrono::seconds(30), [] { return std::string("the discarding workload"); },
        [&] { submit(emptyScene(), 30, 1); });
    // The discard took the displayed mark with the framebuffers: nothing to interpolate.
    EXPECT_FALSE(queue->lastReport().interpolated);
}

// The present thread is half-way through a record when the configuration asks for a discard: the
// workload waits until the record is shown, without holding the configuration, which the present
// thread takes before every entry.
TEST_F(WorkloadQueueTest, ADiscardWaitsForTheRecordBeingShownWithoutHoldingTheConfiguration) {
    start(Prism::UserConfiguration::RefreshRate::Manual, 144);
    markDisplayed();
    const uint32_t selected = shared->presentProgressIndex;
    {
        std::scoped_lock lock(shared->configurationMutex, shared->progressMutex);
        shared->discardFramebuffers = true;
        shared->presentProgress[selected] = {1, 3, 4, 0, 0};
    }
    std::thread gfx([&] { submit(emptyScene(), 30, 1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(queue->processedWorkloadId(), 0u);
    finishWithin(
        std::chrono::seconds(30), [] { return std::string("the present side's entry"); },
        [&] {
            { std::lock_guard configuration(shared->configurationMutex); }
            {
                std::lock_guard lock(shared->progressMutex);
                shared->presentProgress[selected].presented = 4;
            }
            shared->progressCondition.notify_all();
            gfx.join();
        });
    EXPECT_EQ(queue->processedWorkloadId(), 1u);
}

// Two workloads for one screen update while the present thread still shows the record before
// them: it has drawn that record's frames 0 and 1 and is drawing frame 2, from the second
// interpolated target. The first workload makes two frames and so uses only the first target; the
// second makes four and must not render into the second target until the present thread has
// shown what it holds.
TEST_F(WorkloadQueueTest, ASecondWorkloadForOneScreenUpdateLeavesTheTargetsStillShownAlone) {
    start(Prism::UserConfiguration::RefreshRate::Manual, 120);
    markDisplayed();
    const uint32_t shown = shared->presentProgressIndex;
    {
        std::lock_guard lock(shared->progressMutex);
        shared->presentProgress[shown] = {2, 3, 4, 0, 1};
    }
    ASSERT_EQ(submit(emptyScene(), 60, 1).frames, 2u);
    const uint32_t current = 1 - shown;
    const auto currentRecord = [&] {
        std::lock_guard lock(shared->progressMutex);
        return shared->presentProgress[current];
    };
    std::thread gfx([&] { submit(emptyScene(), 30, 2); });
    finishWithin(
        std::chrono::seconds(30), [] { return std::string("the second workload's first target"); },
        [&] {
            std::unique_lock lock(shared->progressMutex);
            shared->progressCondition.wait(lock, [&] {
                const Prism::PresentProgress& record = shared->presentProgress[current];
                return record.total == 4 && record.generated >= 1;
            });
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(currentRecord().generated, 1u) << "rendered into a target whose frame is still being shown";
    finishWithin(
        std::chrono::seconds(30), [] { return std::string("the second workload"); },
        [&] {
            {
                std::lock_guard lock(shared->progressMutex);
                shared->presentProgress[shown].presented = 4;
                shared->presentProgress[shown].showing = 0;
            }
            shared->progressCondition.notify_all();
            gfx.join();
        });
    EXPECT_EQ(currentRecord().generated, 3u);
}

TEST_F(WorkloadQueueTest, StoppingReleasesEveryoneWaitingForAWorkload) {
    start(Prism::UserConfiguration::RefreshRate::Original);
    std::thread waiter([&] { queue->waitForWorkloadId(1000); });
    finishWithin(
        std::chrono::seconds(30), [] { return std::string("the stop"); },
        [&] {
            queue->stop();
            waiter.join();
            queue->waitForWorkloadId(1001);
        });
}

// Game frames of one model moving steadily: frame A at (-40, 0) unrotated, frame B at (40, 20)
// turned by 30 degrees, after a frame at (-120, -20) turned back by 30 degrees that shows the
// motion is no jump. A 60 Hz display over a 30 Hz game draws B's first frame at weight 1/2 into
// the framebuffer's own target: the model at (0, 10), turned by 15 degrees.
TEST_F(WorkloadQueueTest, AFrameBetweenTwoGameFramesPutsTheModelHalfWay) {
    constexpr uint32_t kViewport = 0x2000;
    constexpr uint32_t kProjection = 0x2100;
    constexpr uint32_t kModelViewA = 0x2200;
    constexpr uint32_t kModelViewB = 0x2300;
    constexpr uint32_t kModelViewBefore = 0x2400;
    constexpr uint32_t kVertices = 0x30000;
    // Scale 128 pixels and translation (160, 120) pixels. The perspective projection gives x and
    // y a 64th and w the depth, and the model lies at depth 2, so a model unit is one pixel, x to
    // the right and y up from the screen's centre.
    writeHalfwords(kViewport, {512, 512, 512, 0, 640, 480, 512, 0});
    Prism::Matrix4 projection{};
    projection[0][0] = projection[1][1] = 1.0f / 64;
    projection[2][3] = -1.0f;
    writeFixedMatrix(kProjection, projection);
    // Turned by `degrees` about the view axis, at (x, y) and depth 2.
    auto placed = [](float degrees, float x, float y) {
        const float radians = degrees * 3.14159265f / 180.0f;
        Prism::Matrix4 m = Prism::identityMatrix();
        m[0] = {std::cos(radians), std::sin(radians), 0.0f, 0.0f};
        m[1] = {-std::sin(radians), std::cos(radians), 0.0f, 0.0f};
        m[3] = {x, y, -2.0f, 1.0f};
        return m;
    };
    writeFixedMatrix(kModelViewBefore, placed(-30.0f, -120.0f, -20.0f));
    writeFixedMatrix(kModelViewA, placed(0.0f, -40.0f, 0.0f));
    writeFixedMatrix(kModelViewB, placed(30.0f, 40.0f, 20.0f));
    writeCentredSquare(kVertices);
    auto frame = [&](uint32_t modelView) {
        return Commands{gSetCImg(0, 2, kWidth, kColorImage),
                        {0xED000000, 0x005003C0},  // scissor 0, 0 - 320, 240
                        {0xEF3000F0, 0x00000000},  // fill
                        {0xF7000000, 0x00010001},  // opaque black
                        {0xF64FC3BC, 0x00000000},  // the whole image, lower right inclusive
                        {0xEF0000F0, 0x00000000},  // one cycle, no dither, blending or depth
                        {0xFCFFFFFF, 0xFFFDF6FB},  // colour and alpha from the primitive colour
                        {0xFA000000, 0x30C090FF},
                        {0xDC080008, kViewport},
                        gMtx(0x07, kProjection),
                        gMtx(0x03, modelView),
                        gGeometryMode(0, 0),
                        gVtx(4, 0, kVertices),
                        gTri2(0, 1, 2, 0, 2, 3),
                        gEndDL()};
    };
    start(Prism::UserConfiguration::RefreshRate::Manual, 60);
    markDisplayed();
    // The display-list state's first frame starts from its reset state; the game's frames follow.
    run(frame(kModelViewBefore));
    state.fullSync();
    uint64_t fenceId = 0;
    for (uint32_t modelView : {kModelViewBefore, kModelViewA}) {
        run(frame(modelView));
        state.fullSync();
        ASSERT_TRUE(handed.has_value());
        EXPECT_EQ(submit(*handed, 30, ++fenceId).frames, 2u);
    }
    run(frame(kModelViewB));
    state.fullSync();
    const Prism::WorkloadReport report = submit(*handed, 30, ++fenceId);
    EXPECT_TRUE(report.interpolated);
    EXPECT_EQ(report.frames, 2u);
    queue->waitForCurrentWorkload();

    const std::vector<uint8_t> bytes = colorImagePixels();
    ASSERT_FALSE(bytes.empty());
    // The square of half-size 16 turned by 15 degrees around the pixel (160, 110): a pixel centre
    // is taken back into the model's axes, x right and y up from the square's centre.
    const float c = std::cos(15.0f * 3.14159265f / 180.0f);
    const float s = std::sin(15.0f * 3.14159265f / 180.0f);
    uint32_t inside = 0;
    uint32_t wrong = 0;
    for (uint32_t y = 0; y < kHeight; y++) {
        for (uint32_t x = 0; x < kWidth; x++) {
            const float dx = float(x) + 0.5f - 160.0f;
            const float dy = 110.0f - (float(y) + 0.5f);
            const float u = std::fabs(dx * c + dy * s);
            const float v = std::fabs(-dx * s + dy * c);
            const float d = std::max(u, v);
            if (std::fabs(d - 16.0f) < 1.5f) {
                continue;
            }
            const bool covered = d < 16.0f;
            inside += covered ? 1 : 0;
            const uint8_t* p = &bytes[(y * kWidth + x) * 4];
            const std::array<uint8_t, 4> pixel{p[0], p[1], p[2], p[3]};
            const std::array<uint8_t, 4> expected =
                covered ? std::array<uint8_t, 4>{0x30, 0xC0, 0x90, 0xFF} : std::array<uint8_t, 4>{0, 0, 0, 0xFF};
            if (pixel != expected && wrong++ < 8) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(p[0]) << " " << int(p[1]) << " "
                              << int(p[2]) << " " << int(p[3]);
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(inside, 800u);
}

// A game draws an image, then draws a rectangle textured with part of it in the same frame. The
// image's RAM still holds zeros (black); the rectangle must show what the GPU drew into the
// image, red, copied from its render target before the pair that samples it draws.
TEST_F(WorkloadQueueTest, ARectangleTexturedWithAnImageDrawnThisFrameShowsItsPixels) {
    constexpr uint32_t kDrawn = 0x180000;
    Prism::FramebufferManager framebuffers;
    Prism::FramebufferManagerLookup lookup(framebuffers);
    state.setFramebufferLookup(&lookup);
    start(Prism::UserConfiguration::RefreshRate::Original);
    run({gSetCImg(0, 2, kWidth, kDrawn),
         {0xED000000, 0x005003C0},  // scissor 0, 0 - 320, 240
         {0xEF3000F0, 0x00000000},  // fill
         {0xF7000000, 0xF801F801},  // opaque red
         {0xF60FC07C, 0x00000000},  // 64 x 32 pixels, lower right inclusive
         gSetCImg(0, 2, kWidth, kColorImage),
         {0xF7000000, 0x00010001},  // opaque black
         {0xF64FC3BC, 0x00000000},  // the whole image
         {0xEF0000F0, 0x00000000},  // one cycle
         {0xFCFFFFFF, 0xFFFCF279},  // colour and alpha straight from TEXEL0
         {0xFD10013F, kDrawn},      // texture image: the drawn image, RGBA 16-bit, 320 wide
         {0xF5100800, 0x07000000},  // load tile: four words a row
         {0xE6000000, 0},
         {0xF4000000, 0x0703C03C},  // load texels 0 - 15 of rows 0 - 15
         {0xE7000000, 0},
         {0xF5100800, 0x00000000},  // tile 0: four words a row, clamped
         {0xF2000000, 0x0003C03C},  // tile size 0, 0 - 15, 15
         {0xE41D01D0, 0x00190190},  // texture rectangle (100, 100) - (116, 116)
         {0xE1000000, 0x00000000},
         {0xF1000000, 0x04000400},  // one texel per pixel
         gEndDL()});
    state.fullSync();
    ASSERT_TRUE(handed.has_value());
    ASSERT_EQ(handed->framebufferPairs.size(), 2u);
    ASSERT_EQ(handed->framebufferPairs[1].startOperations.size(), 1u);
    submit(*handed, 30, 1);
    queue->waitForCurrentWorkload();
    state.setFramebufferLookup(nullptr);

    const std::vector<uint8_t> bytes = colorImagePixels();
    ASSERT_FALSE(bytes.empty());
    uint32_t wrong = 0;
    for (uint32_t y = 96; y < 120; y++) {
        for (uint32_t x = 96; x < 120; x++) {
            const bool inside = x >= 100 && x < 116 && y >= 100 && y < 116;
            const uint8_t* p = &bytes[(y * kWidth + x) * 4];
            const std::array<uint8_t, 3> want =
                inside ? std::array<uint8_t, 3>{255, 0, 0} : std::array<uint8_t, 3>{0, 0, 0};
            if ((p[0] != want[0] || p[1] != want[1] || p[2] != want[2]) && wrong++ < 8) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(p[0]) << " " << int(p[1]) << " "
                              << int(p[2]);
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
}

// A depth image filled through the colour image holds its fill in its depth target. Drawn next as
// a colour image, its colour target first takes those depths as the console's RAM shows them: the
// 16-bit depth word 0xC004 read as an RGBA5551 pixel is red 24, green 0, blue 2, alpha 0, widened
// to 8 bits by repeating the high bits (198, 0, 16, 0). The strip the pair draws lies beside it.
TEST_F(WorkloadQueueTest, AnImageLastWrittenAsDepthStartsItsColourTargetFromTheDepths) {
    constexpr uint32_t kDepthImage = 0x140000;
    start(Prism::UserConfiguration::RefreshRate::Original);
    run({{0xFE000000, kDepthImage},
         gSetCImg(0, 2, kWidth, kDepthImage),
         {0xED000000, 0x005003C0},  // scissor 0, 0 - 320, 240
         {0xEF3000F0, 0x00000000},  // fill
         {0xF7000000, 0xC004C004},
         {0xF64FC3BC, 0x00000000},  // the whole image, lower right inclusive
         {0xFE000000, 0x180000},    // another depth image: the next pair draws colour
         {0xF7000000, 0x07C107C1},  // opaque green
         {0xF600C3BC, 0x00000000},  // columns 0 - 3 of every row
         gEndDL()});
    state.fullSync();
    ASSERT_TRUE(handed.has_value());
    ASSERT_EQ(handed->framebufferPairs.size(), 2u);
    ASSERT_TRUE(handed->framebufferPairs[0].colorIsDepth());
    ASSERT_FALSE(handed->framebufferPairs[1].colorIsDepth());
    submit(*handed, 30, 1);
    queue->waitForCurrentWorkload();

    std::vector<uint8_t> bytes;
    {
        std::lock_guard lock(shared->renderTargetMutex);
        Prism::RenderTarget* target =
            shared->renderTargetManager.get({kDepthImage, kWidth, 2, Prism::RenderTarget::kColor});
        ASSERT_FALSE(target->isEmpty());
        bytes = readTexture(*target->texture, kWidth, kHeight, target->format, 4);
    }
    auto pixel = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = &bytes[(y * kWidth + x) * 4];
        return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
    };
    constexpr std::array<uint8_t, 4> kDepthAsColour{198, 0, 16, 0};
    constexpr std::array<uint8_t, 4> kGreen{0, 255, 0, 255};
    const std::pair<uint32_t, uint32_t> depths[] = {{4, 0}, {160, 120}, {319, 239}};
    for (const auto& [x, y] : depths) {
        EXPECT_EQ(pixel(x, y), kDepthAsColour) << x << "," << y;
    }
    EXPECT_EQ(pixel(0, 0), kGreen);
    EXPECT_EQ(pixel(3, 239), kGreen);
}

// What the display-list side found the game changed in RAM reaches the colour image's target,
// which a first workload left cleared: the image forgotten (its record made again loads its rows
// from the workload's RAM copies), a pair that starts from RAM (cleared and loaded again), or the
// RAM change drawn into it from the workload's change pool. Without any, the target stays as it
// was, opaque black as it was cleared. The game's image is opaque red, 0xF801 in RGBA5551.
struct FramebufferWorkCase {
    const char* name;
    void (*give)(Prism::FramebufferPair& pair, uint64_t changeId);
    std::array<uint8_t, 4> expected;
};

class WorkloadFramebufferWorkTest : public WorkloadQueueTest,
                                    public testing::WithParamInterface<FramebufferWorkCase> {};

TEST_P(WorkloadFramebufferWorkTest, WhatTheGameChangedInRAMReachesTheTarget) {
    start(Prism::UserConfiguration::RefreshRate::Original);
    submit(emptyScene(), 30, 1);
    queue->waitForCurrentWorkload();
    ASSERT_EQ(colorImagePixels().at(0), 0u);

    std::vector<uint8_t> red(kWidth * kHeight * 2);
    for (size_t i = 0; i < red.size(); i += 2) {
        red[i] = 0xF8;
        red[i + 1] = 0x01;
    }
    const uint32_t slot = queue->writeCursor();
    ASSERT_TRUE(queue->rdramCopies(slot).store(0, kColorImage, red.data(), uint32_t(red.size())));
    Prism::FramebufferChange& change =
        queue->changePool(slot).use(worker.get(), Prism::FramebufferChangePool::kColor, kWidth, kHeight, false);
    {
        Prism::Framebuffer image;
        image.address = kColorImage;
        image.width = kWidth;
        image.siz = 2;
        Prism::CommandWorkerScope scope(worker.get());
        ASSERT_EQ(image.copyRAMToChange(worker.get(), change, red, 0, kHeight, 0, true, *library), kWidth * kHeight);
    }
    Workload w = emptyScene();
    GetParam().give(w.framebufferPairs[0], change.id);
    submit(w, 30, 2);
    queue->waitForCurrentWorkload();

    const std::vector<uint8_t> bytes = colorImagePixels();
    ASSERT_FALSE(bytes.empty());
    for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{160u, 120u}, std::pair{319u, 239u}}) {
        const uint8_t* p = &bytes[(y * kWidth + x) * 4];
        EXPECT_EQ((std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}), GetParam().expected) << x << "," << y;
    }
}

void PrintTo(const FramebufferWorkCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Work, WorkloadFramebufferWorkTest,
    testing::Values(FramebufferWorkCase{"Nothing", [](Prism::FramebufferPair&, uint64_t) {}, {0, 0, 0, 255}},
                    FramebufferWorkCase{"Erased",
                                        [](Prism::FramebufferPair& p, uint64_t) { p.eraseAddresses = {kColorImage}; },
                                        {255, 0, 0, 255}},
                    FramebufferWorkCase{"StartFromRAM",
                                        [](Prism::FramebufferPair& p, uint64_t) { p.startFromRAM = true; },
                                        {255, 0, 0, 255}},
                    FramebufferWorkCase{"RAMChange",
                                        [](Prism::FramebufferPair& p, uint64_t id) {
                                            Prism::FramebufferOperation operation;
                                            operation.type = Prism::FramebufferOperation::RAMChange;
                                            operation.address = kColorImage;
                                            operation.changeId = id;
                                            p.startOperations.push_back(operation);
                                        },
                                        {255, 0, 0, 255}}),
    [](const testing::TestParamInfo<FramebufferWorkCase>& info) { return std::string(info.param.name); });

// Games clear depth by pointing the colour image at the depth image and filling it, then point
// the colour image back. The second frame's pair through the depth image (the depth image is known
// by then) has no colour target: its fill clears the depth target. Each frame draws a depth-tested
// square after the clear, the second one farther away than the first, so a depth target that still
// held the first frame's depths would hide it.
TEST_F(WorkloadQueueTest, AFillThroughTheDepthImageClearsDepthForTheNextFrame) {
    constexpr uint32_t kDepthImage = 0x140000;
    constexpr uint32_t kViewport = 0x2000;
    constexpr uint32_t kProjection = 0x2100;
    constexpr uint32_t kNear = 0x2200;
    constexpr uint32_t kFar = 0x2300;
    constexpr uint32_t kVertices = 0x30000;
    // Scale 128 pixels and translation (160, 120) pixels, depth scale and translation half the
    // depth range. x and y are a 64th of the eye's, w = -z, and z = -z - 2, so a square of
    // half-size 16 at eye depth 2 covers pixels 144..175 x 104..135 at depth 0 (z/w = 0), and at
    // eye depth 4 it covers 152..167 x 112..127 at z/w = 2 / 4.
    writeHalfwords(kViewport, {512, 512, 512, 0, 640, 480, 512, 0});
    Prism::Matrix4 projection{};
    projection[0][0] = projection[1][1] = 1.0f / 64;
    projection[2][2] = -1.0f;
    projection[2][3] = -1.0f;
    projection[3][2] = -2.0f;
    writeFixedMatrix(kProjection, projection);
    for (auto [address, depth] : {std::pair{kNear, 2.0f}, std::pair{kFar, 4.0f}}) {
        Prism::Matrix4 modelView = Prism::identityMatrix();
        modelView[3] = {0.0f, 0.0f, -depth, 1.0f};
        writeFixedMatrix(address, modelView);
    }
    writeCentredSquare(kVertices);
    auto frame = [&](uint32_t modelView, uint32_t primColor) {
        return Commands{gSetCImg(0, 2, kWidth, kDepthImage),
                        {0xED000000, 0x005003C0},  // scissor 0, 0 - 320, 240
                        {0xEF3000F0, 0x00000000},  // fill: the depth image to the farthest depth
                        {0xF7000000, 0xFFFCFFFC},
                        {0xF64FC3BC, 0x00000000},  // the whole image, lower right inclusive
                        gSetCImg(0, 2, kWidth, kColorImage),
                        {0xFE000000, kDepthImage},
                        {0xF7000000, 0x00010001},  // the colour image to opaque black
                        {0xF64FC3BC, 0x00000000},
                        {0xEF0000F0, 0x00000030},  // one cycle, depth compared and updated
                        {0xFCFFFFFF, 0xFFFDF6FB},  // colour and alpha from the primitive colour
                        {0xFA000000, primColor},
                        {0xDC080008, kViewport},
                        gMtx(0x07, kProjection),
                        gMtx(0x03, modelView),
                        gGeometryMode(0, 0x00000001),  // depth
                        gVtx(4, 0, kVertices),
                        gTri2(0, 1, 2, 0, 2, 3),
                        gEndDL()};
    };
    start(Prism::UserConfiguration::RefreshRate::Original);
    run(frame(kNear, 0x30C090FF));
    state.fullSync();
    ASSERT_TRUE(handed.has_value());
    ASSERT_EQ(handed->framebufferPairs.size(), 2u);
    // Before the first depth image the display list names no depth image to compare with.
    EXPECT_FALSE(handed->framebufferPairs[0].colorIsDepth());
    submit(*handed, 30, 1);
    run(frame(kFar, 0xD0285AFF));
    state.fullSync();
    ASSERT_EQ(handed->framebufferPairs.size(), 2u);
    EXPECT_TRUE(handed->framebufferPairs[0].colorIsDepth());
    EXPECT_FALSE(handed->framebufferPairs[1].colorIsDepth());
    EXPECT_FALSE(handed->framebufferPairs[0].isSceneCandidate());
    submit(*handed, 30, 2);
    queue->waitForCurrentWorkload();

    std::vector<uint8_t> colors;
    std::vector<uint8_t> depths;
    {
        std::lock_guard lock(shared->renderTargetMutex);
        Prism::RenderTarget* color =
            shared->renderTargetManager.get({kColorImage, kWidth, 2, Prism::RenderTarget::kColor});
        Prism::RenderTarget* depth =
            shared->renderTargetManager.get({kDepthImage, kWidth, 2, Prism::RenderTarget::kDepth});
        ASSERT_FALSE(color->isEmpty());
        ASSERT_FALSE(depth->isEmpty());
        colors = readTexture(*color->texture, kWidth, kHeight, color->format, 4);
        depths = readTexture(*depth->texture, kWidth, kHeight, rhi::RenderFormat::D32_FLOAT, 4);
    }
    auto color = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = &colors[(y * kWidth + x) * 4];
        return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
    };
    auto depthBits = [&](uint32_t x, uint32_t y) {
        uint32_t bits;
        std::memcpy(&bits, &depths[(y * kWidth + x) * 4], 4);
        return bits;
    };
    constexpr std::array<uint8_t, 4> kFarSquare{0xD0, 0x28, 0x5A, 0xFF};
    constexpr std::array<uint8_t, 4> kBlack{0, 0, 0, 0xFF};
    struct Probe {
        uint32_t x, y;
        std::array<uint8_t, 4> color;
        bool cleared;  // depth still the fill's 0xFFFC, which is 1.0
    };
    const Probe probes[] = {
        {160, 120, kFarSquare, false},                            // inside the far square
        {153, 126, kFarSquare, false}, {146, 106, kBlack, true},  // where only the first frame's near square was
        {173, 133, kBlack, true},      {100, 60, kBlack, true},   // outside both
        {319, 239, kBlack, true},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(color(probe.x, probe.y), probe.color) << probe.x << "," << probe.y;
        if (probe.cleared) {
            EXPECT_EQ(depthBits(probe.x, probe.y), 0x3F800000u) << probe.x << "," << probe.y;
        } else {
            EXPECT_LT(depthBits(probe.x, probe.y), 0x3F800000u) << probe.x << "," << probe.y;
        }
    }
}

// On a device that prefers high-precision colour everything is set up for it, and the framebuffers
// are discarded before the first workload (the swap chain's size is new to the queue) and whenever
// the configuration asks. Targets made after a discard must still be high-precision, as the raster
// pipelines are: one of the standard format gives a triangle pass a pipeline whose colour format
// its render pass does not have, which the validation layer reports.
enum class DiscardCause { Configuration, SwapChainSize };

class HighPrecisionWorkloadQueueTest : public WorkloadQueueTest, public testing::WithParamInterface<DiscardCause> {
protected:
    HighPrecisionWorkloadQueueTest() { highPrecision = true; }
};

TEST_P(HighPrecisionWorkloadQueueTest, TargetsMadeAfterADiscardKeepTheColourFormat) {
    constexpr uint32_t kViewport = 0x2000;
    constexpr uint32_t kProjection = 0x2100;
    constexpr uint32_t kModelView = 0x2200;
    constexpr uint32_t kVertices = 0x30000;
    // Scale 128 pixels and translation (160, 120) pixels; a model unit is a pixel at depth 2, so
    // the square covers pixels 144 to 175 across and 104 to 135 down.
    writeHalfwords(kViewport, {512, 512, 512, 0, 640, 480, 512, 0});
    Prism::Matrix4 projection{};
    projection[0][0] = projection[1][1] = 1.0f / 64;
    projection[2][3] = -1.0f;
    writeFixedMatrix(kProjection, projection);
    Prism::Matrix4 modelView = Prism::identityMatrix();
    modelView[3] = {0.0f, 0.0f, -2.0f, 1.0f};
    writeFixedMatrix(kModelView, modelView);
    writeCentredSquare(kVertices);
    start(Prism::UserConfiguration::RefreshRate::Original);
    if (GetParam() == DiscardCause::Configuration) {
        Prism::UserConfiguration user;
        user.resolution = Prism::UserConfiguration::Resolution::Original;
        user.refreshRate = Prism::UserConfiguration::RefreshRate::Original;
        shared->setUserConfig(user, true);
    } else {
        shared->setSwapChainSize(kWidth, kHeight);
    }
    run({gSetCImg(0, 2, kWidth, kColorImage),
         {0xED000000, 0x005003C0},  // scissor 0, 0 - 320, 240
         {0xEF3000F0, 0x00000000},  // fill
         {0xF7000000, 0x00010001},  // opaque black
         {0xF64FC3BC, 0x00000000},  // the whole image, lower right inclusive
         {0xEF0000F0, 0x00000000},  // one cycle, no dither, blending or depth
         {0xFCFFFFFF, 0xFFFDF6FB},  // colour and alpha from the primitive colour
         {0xFA000000, 0x30C090FF},
         {0xDC080008, kViewport},
         gMtx(0x07, kProjection),
         gMtx(0x03, kModelView),
         gGeometryMode(0, 0),
         gVtx(4, 0, kVertices),
         gTri2(0, 1, 2, 0, 2, 3),
         gEndDL()});
    state.fullSync();
    ASSERT_TRUE(handed.has_value());
    submit(*handed, 30, 1);
    queue->waitForCurrentWorkload();

    std::vector<uint8_t> bytes;
    {
        std::lock_guard lock(shared->renderTargetMutex);
        Prism::RenderTarget* target =
            shared->renderTargetManager.get({kColorImage, kWidth, 2, Prism::RenderTarget::kColor});
        ASSERT_FALSE(target->isEmpty());
        ASSERT_EQ(target->format, rhi::RenderFormat::R16G16B16A16_UNORM);
        bytes = readTexture(*target->texture, kWidth, kHeight, target->format, 8);
    }
    // 16-bit channels in host order; an 8-bit value v is v x 257 of them.
    auto pixel = [&](uint32_t x, uint32_t y) {
        std::array<uint16_t, 4> channels;
        std::memcpy(channels.data(), &bytes[(y * kWidth + x) * 8], 8);
        return channels;
    };
    EXPECT_EQ(pixel(160, 120), (std::array<uint16_t, 4>{0x3030, 0xC0C0, 0x9090, 0xFFFF}));
    EXPECT_EQ(pixel(100, 60), (std::array<uint16_t, 4>{0, 0, 0, 0xFFFF}));
}

INSTANTIATE_TEST_SUITE_P(Discards, HighPrecisionWorkloadQueueTest,
                         testing::Values(DiscardCause::Configuration, DiscardCause::SwapChainSize),
                         [](const testing::TestParamInfo<DiscardCause>& info) {
                             return info.param == DiscardCause::Configuration ? "ByTheConfiguration"
                                                                              : "ByTheSwapChainSize";
                         });

}  // namespace
}  // namespace prism_test
