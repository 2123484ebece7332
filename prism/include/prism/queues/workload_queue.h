#pragma once
// The ring of four workloads between display-list interpretation (the Gfx Thread fills the one at
// the write cursor) and the "Prism Workload" thread, which renders each once, or once per
// interpolated frame when the display runs faster than the game, and publishes its progress to the
// Gfx Thread, the present thread and the queue shared state. "Prism Idle" keeps the GPU awake with
// tiny dispatches when the user asks for it. Every wait blocks on a condition variable.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "prism/application/queue_shared_state.h"
#include "prism/framebuffers/command_worker.h"
#include "prism/framebuffers/render_target.h"
#include "prism/framebuffers/render_target_manager.h"
#include "prism/queues/buffer_uploader.h"
#include "prism/queues/frame_resources.h"
#include "prism/queues/workload_buffers.h"
#include "prism/queues/workload_configuration.h"
#include "prism/render/frame_processor.h"
#include "prism/render/frame_record.h"
#include "prism/render/framebuffer_renderer.h"
#include "prism/render/rsp_passes.h"
#include "prism/shaders/raster_shader_cache.h"
#include "prism/shaders/shader_library.h"
#include "prism/textures/texture_cache.h"
#include "prism/workload.h"

namespace Prism {

// The workload thread's outcome of one workload, published for tests and the inspector.
struct WorkloadReport {
    uint64_t fenceId = 0;
    uint32_t frames = 0;    // planned
    uint32_t rendered = 0;  // drawn, skipped ones not counted
    bool interpolated = false;
    float deltaTime = 0.0f;
};

// The colour framebuffer the present thread showed last among a workload's scenes: interpolated
// frames are drawn into targets that stand in for its colour target.
struct FramebufferCandidate {
    uint32_t address = 0;
    uint32_t width = 0;
    uint32_t siz = 0;
    bool found = false;
    RenderTargetKey colorKey() const { return {address, width, siz, RenderTarget::kColor}; }
};

class WorkloadQueue {
public:
    static constexpr uint32_t kWorkloadCount = 4;

    struct Setup {
        rhi::RenderDevice* device = nullptr;
        CommandWorker* worker = nullptr;  // "Workload Graphics"
        // The workload's draw data, once per workload.
        BufferUploader* drawDataUploader = nullptr;
        // The per-draw records: once per workload beside the draw data, then each rendered frame's
        // draw descriptions and resolved tiles.
        BufferUploader* tileUploader = nullptr;
        // The present side: blocks until the present entry with this id has been presented or
        // skipped, or the present queue stopped (the present queue's waitForPresentId). None:
        // workloads are processed without waiting.
        std::function<void(uint64_t)> waitForPresentId;
        QueueSharedState* sharedState = nullptr;
        RasterShaderCache* rasterShaderCache = nullptr;
        TextureCache* textureCache = nullptr;
        const ShaderLibrary* shaderLibrary = nullptr;
        uint32_t graphicsApi = 4;
        // Steady microseconds; tests give a clock of their own so that no frame is skipped by chance.
        std::function<uint64_t()> clock;
    };

    WorkloadQueue();
    ~WorkloadQueue();
    WorkloadQueue(const WorkloadQueue&) = delete;
    WorkloadQueue& operator=(const WorkloadQueue&) = delete;

    // Starts "Prism Workload", then "Prism Idle".
    void setup(const Setup& setup);
    // Joins both threads and releases everyone waiting for a workload id, so that a present thread
    // waiting for one can finish before this queue is destroyed. The destructor stops too.
    void stop();

    // Gfx Thread: the workload at the write cursor is complete. Blocks while the next slot is the
    // oldest unfinished one.
    void advanceToNextWorkload();
    uint32_t previousWorkloadIndex() const;
    // The thread renders the previous workload again (a paused picture); its header says repeat.
    // Called with nothing queued and the thread between workloads (the pause waits for both
    // queues first).
    void repeatPreviousWorkload();
    // Until the workload with this fence id has rendered its first frame, or the queue stops.
    void waitForWorkloadId(uint64_t id);
    // Until the workload being processed, if any, is finished.
    void waitForCurrentWorkload();
    // With both queues idle, after multisampling changed: targets made for the old sample count go.
    void resetForMultisampling();

    Workload& workload(uint32_t index) { return workloads_[index]; }
    WorkloadBuffers& buffers(uint32_t index) { return buffers_[index]; }
    // What the display-list side keeps for the workload of a slot while it fills it: guest RAM as
    // it was at points of its lists, and the RAM changes its pairs' operations draw.
    RDRAMCopyStore& rdramCopies(uint32_t index) { return rdramCopies_[index]; }
    FramebufferChangePool& changePool(uint32_t index) { return changePools_[index]; }
    // Empties both for the slot's next workload (the textures stay for reuse).
    void resetFramebufferResources(uint32_t index);
    uint32_t writeCursor() const;
    uint64_t processedWorkloadId() const;
    // The report of the newest workload processed.
    WorkloadReport lastReport() const;
    // The game editor's frame-time plot reads them on the inspector's thread; a sample being
    // written meanwhile shows as either value.
    const ProfilingTimer& processingTimer() const { return processingTimer_; }
    const ProfilingTimer& gpuTimer() const { return gpuTimer_; }
    const ProfilingTimer& matchingTimer() const { return matchingTimer_; }
    const ProfilingTimer& workloadTimer() const { return workloadTimer_; }

    std::atomic<uint8_t> running{0};
    std::atomic<uint8_t> ubershadersOnly{0};
    std::atomic<uint8_t> ubershadersVisible{0};

private:
    struct FrameTarget {
        RenderTarget* target = nullptr;
        uint32_t frameIndex = 0;
    };
    struct PairTargets {
        Framebuffer* colorFramebuffer = nullptr;
        Framebuffer* depthFramebuffer = nullptr;
        RenderTarget* colorTarget = nullptr;
        RenderTarget* depthTarget = nullptr;
        uint32_t width = 0;
        uint32_t height = 0;
        std::array<float, 2> scale = {1.0f, 1.0f};
        float misalignment = 0.0f;
    };

    uint64_t now() const;
    void runWorkloads();
    void runIdleWork();
    void processNextWorkload(uint32_t index);
    WorkloadConfiguration takeWorkloadConfiguration(const Workload& workload);
    void discardFramebuffers();
    void findSceneCandidate(const Workload& workload, FramebufferCandidate& candidate);
    void waitForPresented(const PresentProgress& progress, uint32_t count);
    void processWorkload(const WorkloadConfiguration& c, float weight, float previousWeight,
                         const FramebufferCandidate& candidate, const FrameTarget& frameTarget,
                         const MatchResult& matched, bool firstFrame);
    void renderWorkload(uint32_t index, const WorkloadConfiguration& c, float weight, float previousWeight,
                        const FramebufferCandidate& candidate, const FrameTarget& frameTarget, bool firstFrame,
                        uint32_t sampleCount);
    bool prepareFramebufferPairTargets(const Workload& workload, uint32_t pairIndex, const WorkloadConfiguration& c,
                                       PairTargets& targets);
    bool bringInRows(uint32_t index, Framebuffer& framebuffer, RenderTarget& target, uint32_t kind, uint32_t fmt,
                     uint32_t copyId, bool startFromRAM);
    // The pair's start or end operations, with the RAM changes of the workload's pool.
    void performOperations(uint32_t index, uint32_t pairIndex, const std::vector<FramebufferOperation>& operations);
    void uploadWorkload(uint32_t index);

    Setup setup_;
    std::array<Workload, kWorkloadCount> workloads_;
    std::array<WorkloadBuffers, kWorkloadCount> buffers_;
    std::array<RDRAMCopyStore, kWorkloadCount> rdramCopies_;
    std::array<FramebufferChangePool, kWorkloadCount> changePools_;
    uint32_t processCursor_ = 0;
    uint32_t writeCursor_ = 0;
    uint32_t doneCursor_ = kWorkloadCount - 1;
    mutable std::mutex cursorMutex_;
    std::condition_variable cursorCondition_;
    uint64_t processedWorkloadId_ = 0;
    uint64_t lastPresentId_ = 0;
    mutable std::mutex processedMutex_;
    std::condition_variable processedCondition_;
    WorkloadReport lastReport_;
    uint8_t idleWorkActive_ = 0;
    std::mutex idleMutex_;
    std::condition_variable idleCondition_;
    std::mutex gpuMutex_;
    std::mutex processingMutex_;

    std::unique_ptr<FramebufferRenderer> renderer_;
    std::unique_ptr<RenderFramebufferCache> framebufferCache_;
    FrameProcessors processors_;
    std::unique_ptr<RendererDescriptorSets> processPass_;
    std::unique_ptr<RSPWorldPass> worldPass_;
    std::unique_ptr<RenderTarget> depthTarget_;
    std::unique_ptr<rhi::RenderQueryPool> queryPool_;
    FramebufferChangePool changePool_;
    ProfilingTimer processingTimer_{120};
    ProfilingTimer gpuTimer_{120};
    ProfilingTimer matchingTimer_{120};
    ProfilingTimer workloadTimer_{120};
    std::array<FrameRecord, 2> frameRecords_;
    uint32_t previousRecord_ = 1;
    uint32_t currentRecord_ = 0;
    FramePacing pacing_;
    std::vector<std::vector<GPUTile>> gpuTiles_ = std::vector<std::vector<GPUTile>>(kWorkloadCount);
    std::vector<ShaderDescription> drawDescriptions_;
    std::vector<std::vector<RDPTile>> paddedTiles_ = std::vector<std::vector<RDPTile>>(kWorkloadCount);

    // Last, so that the threads stop before anything they use goes.
    std::thread workloadThread_;
    std::thread idleThread_;
};

}  // namespace Prism
