#pragma once
// The GPU image behind one console framebuffer: a colour or depth target at the renderer's
// resolution scale with the textures multisampling, missing dual-source blending and downsampling
// need, and the descriptor sets other passes read it through. Every operation records into the
// worker's open command list.

#include <array>
#include <cstdint>
#include <memory>

#include "prism/framebuffers/command_worker.h"
#include "prism/framebuffers/descriptor_set_builder.h"
#include "prism/queues/frame_resources.h"
#include "prism/shaders/multisampling.h"
#include "prism/shaders/shader_library.h"
#include "prism/subpixel_rect.h"

namespace Prism {

class RenderTarget {
public:
    static constexpr uint32_t kColor = 1;
    static constexpr uint32_t kDepth = 2;
    static constexpr uint32_t kMaxSize = 16384;

    RenderTarget(uint32_t address, uint32_t kind, const Multisampling& multisampling, bool highPrecision);
    static rhi::RenderFormat colorBufferFormat(bool highPrecision);
    static rhi::RenderFormat depthBufferFormat() { return rhi::RenderFormat::D32_FLOAT; }

    bool isEmpty() const { return texture == nullptr; }
    rhi::RenderTexture* readableTexture() const { return resolvedTexture ? resolvedTexture.get() : texture.get(); }
    rhi::RenderTextureView* readableView() const { return resolvedTexture ? resolvedView.get() : textureView.get(); }

    // Only grows: false when the target already holds width x height. Contents are not kept.
    bool resize(CommandWorker* worker, uint32_t width, uint32_t height);
    void setupColor(CommandWorker* worker, uint32_t width, uint32_t height);
    void setupDepth(CommandWorker* worker, uint32_t width, uint32_t height);
    void release();
    void markDirty();

    void clearColor(CommandWorker* worker);
    void clearDepth(CommandWorker* worker);
    // Draws the marked pixels of a decoded RAM change at the uniform scale min(sx, sy), centred
    // along the longer axis.
    void copyFromChange(CommandWorker* worker, const FramebufferChange& change, uint32_t width, uint32_t rows,
                        uint32_t rowStart, const ShaderLibrary& library);
    // Colour from a depth source or depth from a colour source.
    void copyFromTarget(CommandWorker* worker, RenderTarget& source, uint32_t x, uint32_t y, uint32_t width,
                        uint32_t height, const ShaderLibrary& library);
    // The same over a framebuffer's modified region (quarter pixels of the targets), its left and
    // top edges rounded down and its right and bottom edges up; nothing for an empty region.
    void copyRegionFromTarget(CommandWorker* worker, RenderTarget& source, const SubpixelRect& region,
                              const ShaderLibrary& library);
    void resolve(CommandWorker* worker, const ShaderLibrary& library);
    void resolveFrom(CommandWorker* worker, RenderTarget& source, const ShaderLibrary& library);
    void drawResolve(CommandWorker* worker, SingleTextureDescriptorSet& set, uint32_t x, uint32_t y, uint32_t width,
                     uint32_t height, const ShaderLibrary& library);
    void downsample(CommandWorker* worker, const ShaderLibrary& library);
    void copyToCoverage(CommandWorker* worker);
    void restoreCoverage(CommandWorker* worker, const ShaderLibrary& library);

    std::unique_ptr<rhi::RenderTexture> texture;
    std::unique_ptr<rhi::RenderTexture> coverageTexture;
    std::unique_ptr<rhi::RenderTextureView> coverageView;
    std::unique_ptr<SingleTextureDescriptorSet> coverageDescriptorSet;
    std::unique_ptr<rhi::RenderTexture> resolvedTexture;
    std::unique_ptr<rhi::RenderTextureView> resolvedView;
    std::unique_ptr<rhi::RenderTextureView> textureView;
    std::unique_ptr<rhi::RenderTexture> downsampledTexture;
    uint32_t downsampledMultiplier = 0;
    std::unique_ptr<rhi::RenderTexture> dummyTexture;
    std::unique_ptr<rhi::RenderFramebuffer> framebuffer;
    std::unique_ptr<rhi::RenderFramebuffer> resolveFramebuffer;
    Multisampling multisampling;
    rhi::RenderFormat format = rhi::RenderFormat::UNKNOWN;
    std::unique_ptr<SingleTextureDescriptorSet> copyDescriptorSet;
    std::unique_ptr<SingleTextureDescriptorSet> resolveDescriptorSet;
    std::unique_ptr<ImagePairDescriptorSet> downsampleDescriptorSet;
    std::unique_ptr<ReadbackInputDescriptorSet> readbackInputDescriptorSet;
    std::unique_ptr<SingleTextureDescriptorSet> tileCopySourceSet;
    uint32_t address;
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t generation = 0;
    uint32_t kind;
    std::array<float, 2> resolutionScale = {1.0f, 1.0f};
    uint32_t downsampleMultiplier = 1;
    uint32_t misalignment = 0;
    uint32_t filterOffset = 0;
    bool needsResolve = false;
    bool coverageSynced = false;
    bool highPrecision;

private:
    std::unique_ptr<rhi::RenderTexture> createTexture(rhi::RenderDevice* device, rhi::RenderFormat textureFormat,
                                                      const Multisampling& sampling, rhi::RenderTextureFlags flags,
                                                      const rhi::RenderClearValue* clear) const;
    void ensureFramebuffer(CommandWorker* worker);
    void setFullViewport(rhi::RenderCommandList* list, uint32_t x, uint32_t y, uint32_t w, uint32_t h) const;
};

struct ScaledTargetSize {
    uint32_t width;
    uint32_t height;
    uint32_t misalignment;
};

ScaledTargetSize scaledTargetSize(uint32_t nativeWidth, uint32_t nativeHeight, std::array<float, 2> scale);
// The scale with x changed so that the scaled width is even.
std::array<float, 2> evenWidthScale(uint32_t nativeWidth, std::array<float, 2> scale);

}  // namespace Prism
