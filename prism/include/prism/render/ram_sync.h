#pragma once
// Render-to-RAM: at a full sync the workload's framebuffer pairs are drawn at once, on the
// display-list thread's own command worker, and what they drew is written back into guest RAM in
// the console's pixel format before the game runs on, so that a game reading its own images from
// RAM (CPU copies, effects, edits drawn over) finds the rendered pixels. The workload thread still
// draws the workload again for presentation, at its own resolution.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "prism/framebuffers/command_worker.h"
#include "prism/framebuffers/framebuffer.h"
#include "prism/framebuffers/framebuffer_manager.h"
#include "prism/framebuffers/render_target_manager.h"
#include "prism/queues/buffer_uploader.h"
#include "prism/queues/frame_resources.h"
#include "prism/queues/workload_buffers.h"
#include "prism/render/framebuffer_renderer.h"
#include "prism/render/rsp_passes.h"
#include "prism/shaders/raster_shader_cache.h"
#include "prism/shaders/shader_library.h"
#include "prism/textures/texture_cache.h"
#include "prism/workload.h"

namespace Prism {

struct RAMSyncSetup {
    rhi::RenderDevice* device = nullptr;
    CommandWorker* worker = nullptr;  // the Gfx Thread's, used by no other thread
    const ShaderLibrary* shaderLibrary = nullptr;
    TextureCache* textureCache = nullptr;
    RasterShaderCache* rasterShaderCache = nullptr;
    FramebufferManager* framebufferManager = nullptr;
    // The display-list side's records of the same images, when it keeps its own: what the sync
    // writes back is the renderer's, not a change the game made, for them too.
    FramebufferManager* displayListFramebuffers = nullptr;
    RenderTargetManager* renderTargetManager = nullptr;
    // Held while the records and targets shared with the workload thread are used; none in a
    // program with one renderer thread.
    std::mutex* framebufferMutex = nullptr;
    std::mutex* renderTargetMutex = nullptr;
    std::span<uint8_t> rdram;
};

// The images one pair draws into and the rows of them it touched.
struct PairFramebuffers {
    uint32_t rows = 0;
    uint32_t colourWidth = 0;
    uint32_t depthWidth = 0;
    Framebuffer* colourFramebuffer = nullptr;  // none for a pair that draws through its colour image into depth
    Framebuffer* depthFramebuffer = nullptr;
    uint32_t colourRowStart = 0;
    uint32_t colourRowEnd = 0;
    uint32_t depthRowStart = 0;
    uint32_t depthRowEnd = 0;
};

class RAMSynchroniser {
public:
    explicit RAMSynchroniser(const RAMSyncSetup& setup);
    ~RAMSynchroniser();
    RAMSynchroniser(const RAMSynchroniser&) = delete;
    RAMSynchroniser& operator=(const RAMSynchroniser&) = delete;

    // Draws every pair of the workload and writes its colour and depth rows into guest RAM. The
    // RAM changes the pairs' operations draw are in `workloadChanges`.
    void syncToRAM(const Workload& w, bool copyWithGPU, FramebufferChangePool& workloadChanges);
    // False when the pair's colour area is empty: it is neither drawn nor read back.
    static bool preparePairFramebuffers(FramebufferManager& manager, const FramebufferPair& pair,
                                        PairFramebuffers& out);

    int32_t readbackCounter() const { return readbackCounter_; }

private:
    struct PairTargets {
        PairFramebuffers framebuffers;
        RenderTarget* colour = nullptr;
        RenderTarget* depth = nullptr;
        bool drawn = false;
        uint32_t record = 0;
    };

    void sizeTargets(const Workload& w, std::vector<PairTargets>& pairs);
    // Draws and reads back pairs [first, end), then waits for the GPU.
    void renderBatch(const Workload& w, std::vector<PairTargets>& pairs, uint32_t first, uint32_t end);
    void buildDraws(const Workload& w, std::vector<PairTargets>& pairs, uint32_t first, uint32_t end);
    void bringInRows(Framebuffer& framebuffer, RenderTarget& target, uint32_t kind, uint32_t fmt, uint32_t copyId,
                     bool changed);
    void recordPair(const FramebufferPair& pair, uint32_t index, PairTargets& t);
    void drawPair(const FramebufferPair& pair, uint32_t index, PairTargets& t);
    void performOperations(const std::vector<FramebufferOperation>& operations, uint32_t index);

    RAMSyncSetup setup_;
    std::unique_ptr<FramebufferRenderer> renderer_;
    std::unique_ptr<RendererDescriptorSets> processPass_;
    std::unique_ptr<BufferUploader> drawDataUploader_;
    std::unique_ptr<BufferUploader> tileUploader_;
    std::unique_ptr<BufferUploader> recordUploader_;
    std::unique_ptr<RenderFramebufferCache> framebufferCache_;
    std::unique_ptr<RenderTarget> dummyDepth_;
    WorkloadBuffers buffers_;
    FramebufferChangePool changePool_;
    FramebufferChangePool* workloadChanges_ = nullptr;
    // The workload being synced, whose id stamps the textures its operations read.
    std::uint64_t workloadId_ = 0;
    RDRAMCopyStore copies_;
    std::vector<RDPTile> tiles_;
    std::vector<GPUTile> gpuTiles_;
    std::vector<ShaderDescription> descriptions_;
    int32_t readbackCounter_ = 0;
};

}  // namespace Prism
