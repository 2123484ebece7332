// The workload and present threads together, on the machine's Vulkan driver and a window of the X
// server, driven as the Gfx Thread drives them: random sequences of workloads, screen updates,
// paused repeats, configuration changes that discard the framebuffers, multisampling changes,
// drains and a shutdown with work in flight. Each sequence comes from a fixed seed; a watchdog
// fails the test, naming the seed, the sequence and the step it stuck at, when a sequence does not
// end in time, rather than letting a deadlock hang the run. Run under ThreadSanitizer by
// tools/test.sh --tsan.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "gpu_fixture.h"
#include "prism/application/queue_shared_state.h"
#include "prism/queues/present_queue.h"
#include "prism/queues/workload_queue.h"
#include "prism_fixture.h"
#include "test_window.h"
#include "watchdog.h"

namespace prism_test {
namespace {

using Prism::Workload;

constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;
// The two colour images the game alternates between, and one no workload draws (the RDRAM image).
constexpr uint32_t kImageA = 0x100000;
constexpr uint32_t kImageB = 0x120000;
constexpr uint32_t kImageRAM = 0x140000;

// What the Gfx Thread may do next; the letters name the steps in a failure message.
enum Step : char {
    kWorkload = 'W',
    kPresent = 'P',
    kRepeat = 'R',         // a paused picture: the previous workload and present entry again
    kConfiguration = 'C',  // a new user configuration that discards the framebuffers
    kMultisampling = 'M',  // the sample count changes between one and four
    kDrain = 'D',          // waits for the newest ids and checks that every one was published
};

// splitmix64, so that a seed names the same sequence with every standard library.
class SequenceRandom {
public:
    explicit SequenceRandom(uint64_t seed) : state_(seed) {}
    uint32_t below(uint32_t n) {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) % n);
    }

private:
    uint64_t state_;
};

// Mostly workloads and screen updates, as a game makes them; the rest now and then. A
// multisampling change rebuilds the ubershader, so a sequence has at most two.
std::string makeSequence(uint64_t seed, size_t length) {
    SequenceRandom random(seed);
    std::string steps;
    int multisamplingChanges = 0;
    while (steps.size() < length) {
        const uint32_t roll = random.below(100);
        char step = roll < 40   ? kWorkload
                    : roll < 80 ? kPresent
                    : roll < 88 ? kRepeat
                    : roll < 94 ? kConfiguration
                    : roll < 97 ? kDrain
                                : kMultisampling;
        if (step == kMultisampling && multisamplingChanges++ >= 2) {
            step = kWorkload;
        }
        steps.push_back(step);
    }
    return steps;
}

// A 64 x 48 16-bit picture over the whole 4:3 frame.
Prism::VI pictureVI(uint32_t address) {
    Prism::VI vi;
    vi.status = 0x0002;
    vi.origin = address + kWidth * 2;  // one line into the framebuffer
    vi.width = kWidth;
    vi.h_start = (108u << 16) | 620u;
    vi.v_start = (37u << 16) | 129u;  // 46 lines, rounded to 48
    vi.x_scale = 128;
    vi.y_scale = 1024;
    return vi;
}

class QueueStressTest : public GpuTest, protected DisplayListHarness {
protected:
    void SetUp() override {
        std::string reason;
        if (!display.start(reason)) {
            GTEST_SKIP() << reason;
        }
        GpuTest::SetUp();
        setupLibrary();
        ASSERT_TRUE(display.createWindow("queue stress", 64, 48)) << SDL_GetError();
        workloadWorker = std::make_unique<Prism::CommandWorker>(device.get(), "Workload Graphics",
                                                                rhi::RenderCommandListType::DIRECT);
        presentWorker = std::make_unique<Prism::CommandWorker>(device.get(), "Present Graphics",
                                                               rhi::RenderCommandListType::DIRECT);
        textureWorker =
            std::make_unique<Prism::CommandWorker>(device.get(), "Texture Direct", rhi::RenderCommandListType::DIRECT);
        copyWorker =
            std::make_unique<Prism::CommandWorker>(device.get(), "Texture Copy", rhi::RenderCommandListType::COPY);
        shaderCache = std::make_unique<Prism::RasterShaderCache>(1, 1);
        shaderCache->setup(device.get(), rhi::RenderShaderFormat::SPIRV, *library, multisampling(1));
        ASSERT_TRUE(shaderCache->ubershader()->waitForPipelines());
        textures = std::make_unique<Prism::TextureCache>(textureWorker.get(), copyWorker.get(), library.get());
        for (auto& uploader : uploaders) {
            uploader = std::make_unique<Prism::BufferUploader>(device.get());
        }
        swapChain = display.createSwapChain(*device, *presentWorker);
        ASSERT_TRUE(swapChain->isValid());
        interpretScenes();
    }

    void TearDown() override {
        if (!display.started()) {
            return;
        }
        stopQueues();
        swapChain.reset();
        for (auto& uploader : uploaders) {
            uploader.reset();
        }
        textures.reset();
        shaderCache.reset();
        copyWorker.reset();
        textureWorker.reset();
        presentWorker.reset();
        workloadWorker.reset();
        GpuTest::TearDown();
    }

    Prism::Multisampling multisampling(uint32_t samples) const {
        return Prism::Multisampling::make(samples, device->getCapabilities().sampleLocations);
    }

    // Game frames of a square moving across image A, as the display-list state hands them over,
    // and a frame that clears image B and draws nothing else.
    void interpretScenes() {
        constexpr uint32_t kViewport = 0x2000;
        constexpr uint32_t kProjection = 0x2100;
        constexpr uint32_t kModelView = 0x2200;
        constexpr uint32_t kVertices = 0x30000;
        // Scale and translation of 32 by 24 pixels; a model unit at depth 2 is a quarter pixel.
        writeHalfwords(kViewport, {128, 96, 512, 0, 128, 96, 512, 0});
        Prism::Matrix4 projection{};
        projection[0][0] = projection[1][1] = 1.0f / 64;
        projection[2][3] = -1.0f;
        writeFixedMatrix(kProjection, projection);
        writeCentredSquare(kVertices);
        state.setWorkloadConsumer([this](Workload& w) { scenes.push_back(w); });
        startTask();
        for (int frame = 0; frame < 4; ++frame) {
            Prism::Matrix4 modelView = Prism::identityMatrix();
            modelView[3] = {float(frame * 24 - 36), float(frame * 8 - 12), -2.0f, 1.0f};
            writeFixedMatrix(kModelView, modelView);
            run({gSetCImg(0, 2, kWidth, kImageA),
                 {0xED000000, 0x001000C0},  // scissor 0, 0 - 64, 48
                 {0xEF3000F0, 0x00000000},  // fill
                 {0xF7000000, 0x00010001},
                 {0xF60FC0BC, 0x00000000},  // the whole image
                 {0xEF0000F0, 0x00000000},  // one cycle
                 {0xFCFFFFFF, 0xFFFDF6FB},  // the primitive colour
                 {0xFA000000, 0x30C090FF},
                 {0xDC080008, kViewport},
                 gMtx(0x07, kProjection),
                 gMtx(0x03, kModelView),
                 gGeometryMode(0, 0),
                 gVtx(4, 0, kVertices),
                 gTri2(0, 1, 2, 0, 2, 3),
                 gEndDL()});
            state.fullSync();
        }
        run({gSetCImg(0, 2, kWidth, kImageB),
             {0xED000000, 0x001000C0},
             {0xEF3000F0, 0x00000000},
             {0xF7000000, 0x8A418A41},
             {0xF60FC0BC, 0x00000000},
             gEndDL()});
        state.fullSync();
        ASSERT_EQ(scenes.size(), 5u);
    }

    // A fresh pair of queues wired as the renderer's set-up wires them.
    void startQueues() {
        shared = std::make_unique<Prism::QueueSharedState>();
        shared->renderTargetManager.setMultisampling(multisampling(1));
        shared->setUserConfig(configurations[0], false);
        workloads = std::make_unique<Prism::WorkloadQueue>();
        presents = std::make_unique<Prism::PresentQueue>();
        Prism::WorkloadQueue::Setup workloadSetup;
        workloadSetup.device = device.get();
        workloadSetup.worker = workloadWorker.get();
        workloadSetup.drawDataUploader = uploaders[0].get();
        workloadSetup.tileUploader = uploaders[1].get();
        workloadSetup.waitForPresentId = [queue = presents.get()](uint64_t id) { queue->waitForPresentId(id); };
        workloadSetup.sharedState = shared.get();
        workloadSetup.rasterShaderCache = shaderCache.get();
        workloadSetup.textureCache = textures.get();
        workloadSetup.shaderLibrary = library.get();
        workloadSetup.graphicsApi = 1;
        Prism::PresentQueue::Setup presentSetup;
        presentSetup.device = device.get();
        presentSetup.swapChain = swapChain.get();
        presentSetup.worker = presentWorker.get();
        presentSetup.waitForWorkloadId = [queue = workloads.get()](uint64_t id) { queue->waitForWorkloadId(id); };
        presentSetup.sharedState = shared.get();
        presentSetup.shaderLibrary = library.get();
        workloads->setup(workloadSetup);
        presents->setup(presentSetup);
        fenceId = 0;
        presentId = 0;
        samples = 1;
    }

    // The renderer's teardown: the present thread stops first, so that neither thread waits for
    // the other while it goes; then the workload queue, then the present queue.
    void stopQueues() {
        if (presents != nullptr) {
            presents->stop();
        }
        workloads.reset();
        presents.reset();
        if (shared != nullptr) {
            // Targets made on the device go before it.
            shared.reset();
        }
        if (samples != 1) {
            setSampleCount(1);
        }
    }

    void submitWorkload(SequenceRandom& random) {
        static constexpr uint32_t kRates[] = {30, 30, 60, 20, 0};
        Workload& slot = workloads->workload(workloads->writeCursor());
        slot = scenes[random.below(uint32_t(scenes.size()))];
        slot.frameRate = kRates[random.below(5)];
        slot.viFrameSize = {kWidth, kHeight};
        slot.workloadId = ++fenceId;
        slot.presentId = presentId;
        workloads->advanceToNextWorkload();
    }

    void queueScreenUpdate(SequenceRandom& random) {
        static constexpr uint32_t kImages[] = {kImageA, kImageA, kImageB, kImageRAM};
        Prism::PresentEntry& entry = presents->writeEntry();
        entry = Prism::PresentEntry{};
        entry.vi = pictureVI(kImages[random.below(4)]);
        entry.ramCopy.assign(kWidth * kHeight * 2, uint8_t(0x40 + presentId));
        entry.presentId = ++presentId;
        entry.workloadId = fenceId;
        presents->advanceToNextPresent();
    }

    // Until both threads are between frames with nothing queued, as a pause or a multisampling
    // change waits.
    void waitForBothQueues() {
        workloads->waitForWorkloadId(fenceId);
        presents->waitForPresentId(presentId);
        workloads->waitForCurrentWorkload();
        presents->waitForCurrentPresent();
    }

    void repeatPausedPicture(SequenceRandom& random) {
        if (fenceId == 0 || presentId == 0) {
            return;
        }
        waitForBothQueues();
        Workload& previous = workloads->workload(workloads->previousWorkloadIndex());
        previous.paused = true;
        previous.repeatWeight = float(random.below(5)) / 4.0f;
        workloads->repeatPreviousWorkload();
        Prism::PresentEntry& entry = presents->previousEntry();
        entry.presentId = ++presentId;
        entry.workloadId = fenceId;
        presents->repeatPreviousPresent();
    }

    void changeConfiguration(SequenceRandom& random) {
        shared->setUserConfig(configurations[random.below(uint32_t(configurations.size()))], true);
    }

    void setSampleCount(uint32_t count) {
        shaderCache->waitForIdle();
        shaderCache->clear();
        const Prism::Multisampling next = multisampling(count);
        library->setupMultisamplingPipelines(vulkanInterface.get(), device.get(), next);
        shaderCache->setup(device.get(), rhi::RenderShaderFormat::SPIRV, *library, next);
        if (shared != nullptr) {
            for (Prism::PresentProgress& progress : shared->presentProgress) {
                progress.stopped = 1;
            }
            const bool highPrecision = shared->renderTargetManager.highPrecisionColor();
            shared->renderTargetManager = Prism::RenderTargetManager{};
            shared->renderTargetManager.setHighPrecisionColor(highPrecision);
            shared->renderTargetManager.setMultisampling(next);
        }
        if (workloads != nullptr) {
            workloads->resetForMultisampling();
        }
        ASSERT_TRUE(shaderCache->ubershader()->waitForPipelines());
        samples = count;
    }

    void changeMultisampling() {
        waitForBothQueues();
        setSampleCount(samples == 1 ? 4 : 1);
    }

    void drain() {
        workloads->waitForWorkloadId(fenceId);
        presents->waitForPresentId(presentId);
        EXPECT_EQ(workloads->processedWorkloadId(), fenceId);
        EXPECT_EQ(presents->presentedId(), presentId);
    }

    void runStep(char step, SequenceRandom& random) {
        switch (step) {
            case kWorkload:
                submitWorkload(random);
                break;
            case kPresent:
                queueScreenUpdate(random);
                break;
            case kRepeat:
                repeatPausedPicture(random);
                break;
            case kConfiguration:
                changeConfiguration(random);
                break;
            case kMultisampling:
                changeMultisampling();
                break;
            case kDrain:
                drain();
                break;
            default:
                FAIL() << "unknown step " << step;
        }
    }

    // The ids submitted and those the threads published, for a sequence that does not end.
    std::string progressReport() {
        std::string report =
            "; workloads submitted " + std::to_string(fenceId) + ", present entries " + std::to_string(presentId);
        if (workloads != nullptr && presents != nullptr) {
            report += "; processed " + std::to_string(workloads->processedWorkloadId()) + ", presented " +
                      std::to_string(presents->presentedId());
        }
        return report;
    }

    // Runs the sequence of one seed on a thread of its own, the test's Gfx Thread, under the
    // watchdog, which fails it when a step does not end.
    void runSequence(uint64_t seed, size_t length, std::chrono::seconds limit) {
        const std::string steps = makeSequence(seed, length);
        std::atomic<size_t> reached{0};
        const auto describe = [&] {
            const size_t at = reached.load();
            const std::string where =
                at < steps.size() ? "step " + std::to_string(at) + " '" + steps[at] + "'" : std::string("the shutdown");
            return "seed " + std::to_string(seed) + ", sequence " + steps + ", stuck at " + where + progressReport();
        };
        finishWithin(
            limit, describe,
            [&] {
                SequenceRandom random(seed ^ 0x5EEDu);
                startQueues();
                for (size_t i = 0; i < steps.size(); ++i) {
                    reached.store(i);
                    runStep(steps[i], random);
                }
                reached.store(steps.size());
                stopQueues();
            },
            &reached);
    }

    TestWindow display;
    std::unique_ptr<Prism::CommandWorker> workloadWorker;
    std::unique_ptr<Prism::CommandWorker> presentWorker;
    std::unique_ptr<Prism::CommandWorker> textureWorker;
    std::unique_ptr<Prism::CommandWorker> copyWorker;
    std::unique_ptr<Prism::RasterShaderCache> shaderCache;
    std::unique_ptr<Prism::TextureCache> textures;
    std::array<std::unique_ptr<Prism::BufferUploader>, 2> uploaders;
    std::unique_ptr<rhi::RenderSwapChain> swapChain;
    std::vector<Workload> scenes;

    std::unique_ptr<Prism::QueueSharedState> shared;
    std::unique_ptr<Prism::WorkloadQueue> workloads;
    std::unique_ptr<Prism::PresentQueue> presents;
    uint64_t fenceId = 0;
    uint64_t presentId = 0;
    uint32_t samples = 1;
    // Interpolated at 120 frames a second at native and twice the resolution, and following the game.
    const std::vector<Prism::UserConfiguration> configurations = [] {
        Prism::UserConfiguration interpolated;
        interpolated.resolution = Prism::UserConfiguration::Resolution::Original;
        interpolated.refreshRate = Prism::UserConfiguration::RefreshRate::Manual;
        interpolated.refreshRateTarget = 120;
        Prism::UserConfiguration doubled = interpolated;
        doubled.resolution = Prism::UserConfiguration::Resolution::Manual;
        doubled.resolutionMultiplier = 2.0;
        Prism::UserConfiguration original = interpolated;
        original.refreshRate = Prism::UserConfiguration::RefreshRate::Original;
        return std::vector<Prism::UserConfiguration>{interpolated, doubled, original};
    }();
};

class QueueStressSequence : public QueueStressTest, public testing::WithParamInterface<uint64_t> {};

// Each seed is a sequence of its own, in a process of its own. The limit is for one step (a
// multisampling change builds the ubershader's pipelines again) and leaves room for the
// ThreadSanitizer run on two cores and for the whole program's run beside every other GPU program.
TEST_P(QueueStressSequence, EndsWithoutDeadlock) { runSequence(GetParam(), 32, std::chrono::seconds(100)); }

INSTANTIATE_TEST_SUITE_P(Seeds, QueueStressSequence, testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

}  // namespace
}  // namespace prism_test
