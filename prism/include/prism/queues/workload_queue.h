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
#include "prism/render/frame_processor.h"
#include "prism/render/frame_record.h"
#include "prism/render/framebuffer_renderer.h"
#include "prism/render/rsp_passes.h"
#include "prism/shaders/raster_shader_cache.h"
#include "prism/shaders/shader_library.h"
#include "prism/textures/texture_cache.h"
#include "prism/workload.h"

namespace Prism {

class PresentQueue;

// The display settings of one workload, taken from the shared configuration when it starts.
struct WorkloadConfiguration {
    std::array<float, 2> resolutionScale = {1.0f, 1.0f};
    uint32_t downsampleMultiplier = 1;
    float originalAspect = 4.0f / 3.0f;
    float targetAspect = 4.0f / 3.0f;
    float aspectRatioScale = 1.0f;  // target / original
    float extAspectFraction = 0.0f;
    uint32_t targetRate = 0;  // frames per second; 0 follows the game
    bool ditherPostBlendNoise = false;
    bool ditherPostBlendNoiseNegative = false;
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
        // The first is not used by the workload thread.
        BufferUploader* drawDataUploader = nullptr;
        BufferUploader* frameUploader = nullptr;  // frame matching's rewritten vertex arrays
        BufferUploader* tileUploader = nullptr;   // the resolved tiles of each rendered frame
        // None: workloads are processed without waiting for a present entry.
        PresentQueue* presentQueue = nullptr;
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

    // Gfx Thread: the workload at the write cursor is complete. Blocks while the next slot is the
    // oldest unfinished one.
    void advanceToNextWorkload();
    uint32_t previousWorkloadIndex() const;
    // The thread renders the previous workload again (a paused picture); its header says repeat.
    void repeatPreviousWorkload();
    // Until the workload with this fence id has rendered its first frame, or the queue stops.
    void waitForWorkloadId(uint64_t id);
    // Until the workload being processed, if any, is finished.
    void waitForCurrentWorkload();
    // With both queues idle, after multisampling changed: targets made for the old sample count go.
    void resetForMultisampling();

    Workload& workload(uint32_t index) { return workloads_[index]; }
    WorkloadBuffers& buffers(uint32_t index) { return buffers_[index]; }
    uint32_t writeCursor() const;
    uint64_t processedWorkloadId() const;

    std::atomic<uint8_t> running{0};
    std::atomic<uint8_t> ubershadersOnly{0};
    std::atomic<uint8_t> ubershadersVisible{0};

private:
    void runWorkloads();
    void runIdleWork();
    void processNextWorkload(uint32_t index);

    Setup setup_;
    std::array<Workload, kWorkloadCount> workloads_;
    std::array<WorkloadBuffers, kWorkloadCount> buffers_;
    uint32_t processCursor_ = 0;
    uint32_t writeCursor_ = 0;
    uint32_t doneCursor_ = kWorkloadCount - 1;
    mutable std::mutex cursorMutex_;
    std::condition_variable cursorCondition_;
    uint64_t processedWorkloadId_ = 0;
    uint64_t lastPresentId_ = 0;
    mutable std::mutex processedMutex_;
    std::condition_variable processedCondition_;
    std::thread workloadThread_;
    std::thread idleThread_;
    uint8_t idleWorkActive_ = 0;
    std::mutex idleMutex_;
    std::condition_variable idleCondition_;
    std::mutex gpuMutex_;
    std::mutex processingMutex_;
};

}  // namespace Prism
