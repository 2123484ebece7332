#pragma once
// Turns the draw calls of one workload into GPU work for the raster pass. Per workload:
// copyTextureCacheState, resetFramebuffers, buildFramebufferDraws for each drawn framebuffer pair
// in pair order, resolveGPUTiles, prepareGPUData, recordPreamble, recordFramebufferDraws for each
// framebuffer record used, and advanceFrame; waitForUploaders before the next prepareGPUData
// reuses the upload slots. Everything runs on the thread that owns the instance.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "prism/framebuffers/command_worker.h"
#include "prism/framebuffers/framebuffer_manager.h"
#include "prism/framebuffers/render_target_manager.h"
#include "prism/queues/buffer_uploader.h"
#include "prism/queues/workload_buffers.h"
#include "prism/render/descriptor_layouts.h"
#include "prism/render/draw_lists.h"
#include "prism/render/draw_texture_pairs.h"
#include "prism/render/rsp_passes.h"
#include "prism/shaders/raster_shader_cache.h"
#include "prism/shaders/shader_library.h"
#include "prism/textures/texture_cache.h"

namespace Prism {

// One framebuffer pair drawn this frame; kept and reused by later frames.
struct RendererFramebuffer {
    std::unique_ptr<rhi::RenderBuffer> paramsBuffer;  // FramebufferParams, written through a mapping
    // Bound while depth is read-only: the pair's depth target is sampled.
    std::unique_ptr<FramebufferSet> setWithDepth;
    // Bound while depth is written: the depth dummy is sampled instead.
    std::unique_ptr<FramebufferSet> setWithDummyDepth;
    RenderFramebufferEntry* binding = nullptr;
    std::vector<std::vector<std::uint32_t>> drawLists;
    std::vector<std::uint64_t> listOrder;
    FloatViewport viewport;
};

struct FramebufferDrawRequest {
    CommandWorker* worker = nullptr;
    RenderFramebufferEntry* binding = nullptr;
    const WorkloadBuffers* buffers = nullptr;
    RasterShaderCache* shaderCache = nullptr;
    bool ubershadersOnly = false;
    // The colour target of the binding decides hasColorTarget.
    DrawListRequest draws;
};

class FramebufferRenderer {
public:
    FramebufferRenderer(CommandWorker* worker, const ShaderLibrary* library);
    ~FramebufferRenderer();
    FramebufferRenderer(const FramebufferRenderer&) = delete;
    FramebufferRenderer& operator=(const FramebufferRenderer&) = delete;

    void copyTextureCacheState(TextureCache& cache);
    void resetFramebuffers(CommandWorker* worker, bool viewUbershaders, float ditherNoiseStrength,
                           const Multisampling& multisampling);
    void buildFramebufferDraws(const FramebufferDrawRequest& request);
    // `workload` is the id of the workload that draws (Workload::id): the texture cache counts the
    // last use of a texture in workloads, as it counts its uploads and evictions, never in this
    // renderer's own frames, which the render-to-RAM sync only counts for the workloads it draws.
    void resolveGPUTiles(const std::vector<TextureTile>& tiles, std::vector<GPUTile>& gpuTiles,
                         FramebufferManager& framebufferManager, TextureCache& textureCache, std::uint64_t workload);
    void advanceFrame() { frameParams.frameCount += 1; }

    // Recording reads the frame's transforms only through the workload's world and
    // view-projection slots, which the full sync fills with the current game frame's; frame
    // interpolation connects by uploading its interpolated transforms into the same slots before
    // recordPreamble records the vertex passes.
    void prepareGPUData(CommandWorker* worker, const WorkloadBuffers& buffers);
    void recordPreamble(CommandWorker* worker, const std::vector<BufferUploader*>& uploaders,
                        const RendererDescriptorSets* processPass, const RSPWorldPass* worldPass,
                        const WorkloadBuffers& buffers);
    void recordFramebufferDraws(CommandWorker* worker, std::uint32_t framebufferIndex);
    void waitForUploaders();
    // After a change of multisampling: the next resetFramebuffers makes them again.
    void releaseDummyTargets();

    const std::vector<RendererDraw>& draws() const { return drawLists_.draws; }
    const std::vector<RenderIndices>& renderIndices() const { return drawLists_.renderIndices; }
    const std::vector<RendererFramebuffer>& framebuffers() const { return framebuffers_; }
    std::uint32_t framebuffersUsed() const { return framebuffersUsed_; }
    std::uint32_t textureCount() const { return textureCount_; }
    // The frame's pairs of draw textures, the sets made for them so far (kept for later frames),
    // and how many places of them the last frame wrote.
    const DrawTexturePairs& texturePairs() const { return texturePairs_; }
    std::size_t texturePairSetCount() const { return pairSets_.size(); }
    std::uint32_t texturePlacesWritten() const { return placesWritten_; }

    FrameParams frameParams;

private:
    struct TexturePlacement {
        rhi::RenderTexture* texture;
        std::uint32_t index;
    };
    // A pair's set and what its two places show: a place is written again only when its texture
    // or its slot's version has changed, or when it shows a framebuffer copy, placed anew each
    // frame.
    struct PairSet {
        std::unique_ptr<DescriptorSetBuilder> set;
        DrawTexturePairs::Pair pair{DrawTexturePairs::kNoTexture, DrawTexturePairs::kNoTexture};
        std::array<const rhi::RenderTexture*, 2> written{};
        std::array<std::uint32_t, 2> versions{};
    };
    // The depth mode of the recording: 0 writable, 1 read-only.
    enum DepthMode : std::uint8_t { DepthWritable = 0, DepthReadOnly = 1 };
    struct DrawState;

    void updateDescriptorSets(const WorkloadBuffers& buffers);
    void createEmptyTexture(rhi::RenderDevice* device);
    // What a texture index shows: a framebuffer copy placed there, else the cache's texture (its
    // replacement while replacements are on); null for a slot with nothing decoded.
    const rhi::RenderTexture* textureOfSlot(std::uint32_t slot) const;
    bool placedThisFrame(std::uint32_t slot) const;
    std::unique_ptr<DescriptorSetBuilder> createPairSet();
    void assignPairSets();
    void writeTexturePairSets();
    rhi::RenderDescriptorSet* textureSetOf(std::uint32_t drawIndex) const;
    void writeFramebufferSets(RendererFramebuffer& record);
    void setVertexViews(const WorkloadBuffers& buffers, const Workload& workload);
    void choosePipelines(const FramebufferDrawRequest& request, std::size_t firstDraw);
    void recordDrawList(CommandWorker* worker, const RendererFramebuffer& record,
                        const std::vector<std::uint32_t>& drawList);
    bool setDepthReadOnly(rhi::RenderCommandList* list, const RendererFramebuffer& record, DepthMode mode);
    void restoreRasterState(rhi::RenderCommandList* list, const RendererFramebuffer& record, DrawState& state);
    void drawRepetitions(rhi::RenderCommandList* list, const RendererFramebuffer& record, std::uint32_t drawIndex);
    void bindFramebuffer(rhi::RenderCommandList* list, const RendererFramebuffer& record) const;

    rhi::RenderDevice* device_;
    const ShaderLibrary* library_;
    bool boundedTextures_;

    TextureMapSnapshot textureMap_;
    std::uint32_t textureCount_ = 0;
    DrawListBuilder drawLists_;
    std::vector<TexturePlacement> placements_;
    std::vector<bool> tileSampled_;  // per GPU tile: whether it samples a texture this frame
    DrawTexturePairs texturePairs_;
    std::vector<PairSet> pairSets_;
    std::unordered_map<std::uint64_t, std::uint32_t> setOfPair_;  // across frames
    std::vector<std::uint32_t> frameSets_;                        // per pair of the frame, its set
    std::vector<bool> setTaken_;
    std::uint32_t placesWritten_ = 0;
    std::vector<rhi::RenderTextureBarrier> tileCopyBarriers_;

    std::unique_ptr<BufferUploader> uploader_;
    rhi::RenderVertexBufferView triangleViews_[3]{};
    rhi::RenderIndexBufferView triangleIndexView_{};
    rhi::RenderVertexBufferView rectangleViews_[3]{};
    rhi::RenderIndexBufferView testIndexView_{};
    rhi::RenderBuffer* testIndexBuffer_ = nullptr;
    BufferPair renderIndicesSlot_;
    BufferPair frameParamsSlot_;

    const rhi::RenderPipelineLayout* pipelineLayout_ = nullptr;
    const rhi::RenderPipeline* postBlendNoiseAdd_ = nullptr;
    const rhi::RenderPipeline* postBlendNoiseSubtract_ = nullptr;
    const rhi::RenderPipeline* postBlendNoiseNegativeSubtract_ = nullptr;

    std::unique_ptr<RasterMainSet> mainSet_;
    // Fills the places of a pair set that no texture occupies.
    std::unique_ptr<rhi::RenderTexture> emptyTexture_;
    bool emptyTextureTransitioned_ = false;
    std::unique_ptr<rhi::RenderTexture> colorDummy_;
    std::unique_ptr<rhi::RenderTextureView> colorDummyView_;
    std::unique_ptr<rhi::RenderTexture> depthDummy_;
    std::unique_ptr<rhi::RenderTextureView> depthDummyView_;
    bool colorDummyTransitioned_ = false;
    bool depthDummyTransitioned_ = false;
    std::unique_ptr<RSPVertexTestZSet> vertexTestSet_;

    std::vector<RendererFramebuffer> framebuffers_;
    std::uint32_t framebuffersUsed_ = 0;
    std::vector<BufferUploader*> lastUploaders_;
    DepthMode depthMode_ = DepthWritable;
};

}  // namespace Prism
