#include "prism/render/framebuffer_renderer.h"

#include <algorithm>
#include <cstring>

#include "prism/framebuffers/texture_desc.h"
#include "prism/shaders/raster_pipeline.h"
#include "prism/shaders/raster_pipeline_settings.h"
#include "prism/shaders/raster_shaders.h"

namespace Prism {

namespace {

using Layout = rhi::RenderTextureLayout;

constexpr std::uint64_t kFramebufferParamsBytes = 256;

rhi::RenderVertexBufferView vertexView(const rhi::RenderBuffer* buffer, std::uint64_t bytes) {
    return {{buffer, 0}, static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, UINT32_MAX))};
}

// The ubershader variant with the fixed-function depth and coverage state of the description.
std::uint32_t ubershaderVariantOf(const ShaderDescription& d) {
    const RasterPipelineSettings settings = rasterPipelineSettings(d);
    return RasterUbershader::variantIndex(settings.depthTest, settings.depthWrite, settings.coverageAccumulate);
}

}  // namespace

FramebufferRenderer::FramebufferRenderer(CommandWorker* worker, const ShaderLibrary* library)
    : device_(worker->device),
      library_(library),
      boundedTextures_(!worker->device->getCapabilities().descriptorIndexing),
      uploader_(std::make_unique<BufferUploader>(worker->device)),
      mainSet_(std::make_unique<RasterMainSet>(library->linearSamplers, library->nearestSamplers,
                                               worker->device->getCapabilities().raytracing, worker->device)) {}

FramebufferRenderer::~FramebufferRenderer() {
    releaseDummyTargets();
    framebuffers_.clear();
    vertexTestSet_.reset();
    pairSets_.clear();
    emptyTexture_.reset();
    mainSet_.reset();
    renderIndicesSlot_ = BufferPair{};
    frameParamsSlot_ = BufferPair{};
    uploader_.reset();
}

void FramebufferRenderer::copyTextureCacheState(TextureCache& cache) {
    cache.copyMapState(textureMap_);
    textureCount_ = static_cast<std::uint32_t>(textureMap_.textures.size());
    placements_.clear();
    tileCopyBarriers_.clear();
}

void FramebufferRenderer::resetFramebuffers(CommandWorker* worker, bool viewUbershaders, float ditherNoiseStrength,
                                            const Multisampling& multisampling) {
    drawLists_.reset();
    frameParams.viewUbershaders = viewUbershaders ? 1 : 0;
    frameParams.ditherNoiseStrength = ditherNoiseStrength;
    framebuffersUsed_ = 0;
    rhi::RenderDevice* device = worker->device;
    if (colorDummy_ == nullptr) {
        const rhi::RenderFormat format = library_->colorFormat();
        rhi::RenderTextureDesc desc = textureDesc2D(4, 4, format, rhi::RenderTextureFlag::RENDER_TARGET);
        desc.multisampling = multisampling;
        colorDummy_ = device->createTexture(desc);
        colorDummy_->setName("Framebuffer Renderer Color Dummy");
        colorDummyView_ = viewOf(colorDummy_.get(), format);
        colorDummyTransitioned_ = false;
    }
    if (depthDummy_ == nullptr) {
        const rhi::RenderFormat format = rhi::RenderFormat::D32_FLOAT;
        rhi::RenderTextureDesc desc = textureDesc2D(4, 4, format, rhi::RenderTextureFlag::DEPTH_TARGET);
        desc.multisampling = multisampling;
        depthDummy_ = device->createTexture(desc);
        depthDummy_->setName("Framebuffer Renderer Depth Dummy");
        depthDummyView_ = viewOf(depthDummy_.get(), format);
        depthDummyTransitioned_ = false;
    }
}

void FramebufferRenderer::releaseDummyTargets() {
    colorDummyView_.reset();
    depthDummyView_.reset();
    colorDummy_.reset();
    depthDummy_.reset();
}

void FramebufferRenderer::writeFramebufferSets(RendererFramebuffer& record) {
    const RenderTarget* color = record.binding->colorTarget;
    const RenderTarget* depth = record.binding->depthTarget;
    for (FramebufferSet* set : {record.setWithDepth.get(), record.setWithDummyDepth.get()}) {
        rhi::RenderDescriptorSet* s = set->set();
        s->setBuffer(set->indexOf(0), record.paramsBuffer.get(), sizeof(FramebufferParams));
        if (color != nullptr && !color->isEmpty()) {
            s->setTexture(set->indexOf(1), color->readableTexture(), Layout::SHADER_READ, color->readableView());
        } else {
            s->setTexture(set->indexOf(1), colorDummy_.get(), Layout::SHADER_READ, colorDummyView_.get());
        }
    }
    const bool hasDepth = depth != nullptr && !depth->isEmpty();
    record.setWithDepth->set()->setTexture(record.setWithDepth->indexOf(2),
                                           hasDepth ? depth->texture.get() : depthDummy_.get(), Layout::DEPTH_READ,
                                           hasDepth ? depth->textureView.get() : depthDummyView_.get());
    record.setWithDummyDepth->set()->setTexture(record.setWithDummyDepth->indexOf(2), depthDummy_.get(),
                                                Layout::DEPTH_READ, depthDummyView_.get());
}

void FramebufferRenderer::setVertexViews(const WorkloadBuffers& buffers, const Workload& workload) {
    const auto& outputs = buffers.outputBuffers;
    const std::uint64_t vertices = workload.worldIndices.size();
    triangleViews_[0] = vertexView(outputs[OutputSlot::ScreenPositions].buffer.get(), 16 * vertices);
    triangleViews_[1] = vertexView(outputs[OutputSlot::Texcoords].buffer.get(), 8 * vertices);
    triangleViews_[2] = vertexView(outputs[OutputSlot::Colors].buffer.get(), 16 * vertices);
    const std::uint64_t faceBytes = workload.faceIndices.size() * sizeof(std::uint32_t) / 4 * 4;
    triangleIndexView_ = {{buffers.drawBuffers[DrawSlot::FaceIndices].gpuBuffer.get(), 0},
                          static_cast<std::uint32_t>(std::min<std::uint64_t>(faceBytes, UINT32_MAX)),
                          rhi::RenderFormat::R32_UINT};
    const std::uint64_t rectangleVertices = workload.rectPositions.size();
    rectangleViews_[0] =
        vertexView(buffers.drawBuffers[DrawSlot::RectPositions].gpuBuffer.get(), 16 * rectangleVertices);
    rectangleViews_[1] =
        vertexView(buffers.drawBuffers[DrawSlot::RectTexcoords].gpuBuffer.get(), 8 * rectangleVertices);
    rectangleViews_[2] = vertexView(buffers.drawBuffers[DrawSlot::RectColors].gpuBuffer.get(), 16 * rectangleVertices);
    const OutputBuffer& testIndices = outputs[OutputSlot::Indices];
    testIndexBuffer_ = testIndices.buffer.get();
    testIndexView_ = {{testIndexBuffer_, 0},
                      static_cast<std::uint32_t>(std::min<std::uint64_t>(testIndices.capacity, UINT32_MAX)),
                      rhi::RenderFormat::R32_UINT};
}

void FramebufferRenderer::choosePipelines(const FramebufferDrawRequest& request, std::size_t firstDraw) {
    RasterShaderCache* cache = request.shaderCache;
    if (cache == nullptr || cache->ubershader() == nullptr) {
        return;
    }
    // Each variant is waited for only when a draw needs it: at start-up the others are still
    // being built. Until all are built a draw rather waits for its own specialised program: a
    // driver that compiles the pixel program at its first draw (lavapipe) spends far longer on the
    // ubershader's than on a specialised one, and both draw the same pixels.
    RasterUbershader& ubershader = *cache->ubershader();
    const bool specialisedFirst = !ubershader.pipelinesBuilt();
    for (std::size_t i = firstDraw; i < drawLists_.draws.size(); ++i) {
        RendererDraw& draw = drawLists_.draws[i];
        if (draw.kind != RendererDrawKind::Triangles && draw.kind != RendererDrawKind::RawTriangles &&
            draw.kind != RendererDrawKind::Rectangles) {
            continue;
        }
        const RasterShader* specialised = request.ubershadersOnly ? nullptr
                                          : specialisedFirst      ? cache->waitForShader(draw.renderParams)
                                                                  : cache->getGPUShader(draw.renderParams);
        draw.pipeline = specialised != nullptr && specialised->pipeline != nullptr
                            ? specialised->pipeline.get()
                            : ubershader.pipeline(ubershaderVariantOf(draw.renderParams));
        if ((draw.flags & RendererDrawFlag::PostBlendNoise) != 0) {
            const RasterUbershader::PostBlendPipelines noise = ubershader.postBlendPipelines();
            postBlendNoiseAdd_ = noise.add;
            postBlendNoiseSubtract_ = noise.subtract;
            postBlendNoiseNegativeSubtract_ = noise.negativeSubtract;
        }
    }
}

void FramebufferRenderer::buildFramebufferDraws(const FramebufferDrawRequest& request) {
    rhi::RenderDevice* device = request.worker->device;
    framebuffersUsed_ += 1;
    while (framebuffers_.size() < framebuffersUsed_) {
        RendererFramebuffer& created = framebuffers_.emplace_back();
        rhi::RenderBufferDesc desc;
        desc.size = kFramebufferParamsBytes;
        desc.heapType = rhi::RenderHeapType::UPLOAD;
        desc.flags = rhi::RenderBufferFlag::CONSTANT;
        created.paramsBuffer = device->createBuffer(desc);
        created.setWithDepth = std::make_unique<FramebufferSet>(device);
        created.setWithDummyDepth = std::make_unique<FramebufferSet>(device);
    }
    RendererFramebuffer& record = framebuffers_[framebuffersUsed_ - 1];
    const DrawListRequest& draws = request.draws;

    const FramebufferParams params{{static_cast<float>(draws.targetWidth) / draws.resolutionScale[0],
                                    static_cast<float>(draws.targetHeight) / draws.resolutionScale[1]},
                                   draws.resolutionScale,
                                   draws.horizontalMisalignment};
    void* mapped = record.paramsBuffer->map();
    std::memcpy(mapped, &params, sizeof(params));
    record.paramsBuffer->unmap();

    record.binding = request.binding;
    writeFramebufferSets(record);
    if (request.shaderCache != nullptr && request.shaderCache->ubershader() != nullptr) {
        pipelineLayout_ = request.shaderCache->ubershader()->pipelineLayout.get();
    }
    setVertexViews(*request.buffers, *draws.workload);

    record.drawLists.clear();
    record.listOrder.clear();
    DrawListRequest lists = draws;
    lists.hasColorTarget = request.binding->colorTarget != nullptr;
    const std::size_t firstDraw = drawLists_.draws.size();
    std::vector<std::uint32_t> drawList;
    drawLists_.build(lists, drawList, record.viewport);
    choosePipelines(request, firstDraw);
    if (!drawList.empty()) {
        record.listOrder.push_back(record.drawLists.size());
        record.drawLists.push_back(std::move(drawList));
    }
}

void FramebufferRenderer::resolveGPUTiles(const std::vector<TextureTile>& tiles, std::vector<GPUTile>& gpuTiles,
                                          FramebufferManager& framebufferManager, TextureCache& textureCache,
                                          std::uint64_t workload) {
    const std::size_t count = std::min(tiles.size(), gpuTiles.size());
    tileSampled_.assign(gpuTiles.size(), false);
    for (std::size_t i = 0; i < count; ++i) {
        const TextureTile& tile = tiles[i];
        GPUTile& gpuTile = gpuTiles[i];
        if (tile.valid == 0) {
            continue;
        }
        if (tile.usesTileCopy != 0) {
            const TileCopy* copy = framebufferManager.tileCopy(tile.hash);
            if (copy == nullptr || copy->texture == nullptr) {
                continue;
            }
            const std::array<float, 2> scale{
                static_cast<float>(copy->width) / static_cast<float>(std::max<std::uint16_t>(tile.sampledWidth, 1)),
                static_cast<float>(copy->height) / static_cast<float>(std::max<std::uint16_t>(tile.sampledHeight, 1))};
            gpuTile.tcScale = scale;
            gpuTile.ulScale = copy->copyFlag != 0 ? scale : std::array<float, 2>{1.0f, 1.0f};
            gpuTile.texelShift = copy->firstParameters;
            gpuTile.texelMask = copy->secondParameters;
            std::uint32_t index = textureCount_;
            if (!textureMap_.freeSpaces.empty()) {
                index = textureMap_.freeSpaces.back();
                textureMap_.freeSpaces.pop_back();
            } else {
                textureCount_ += 1;
            }
            placements_.push_back({copy->texture.get(), index});
            tileCopyBarriers_.push_back({copy->texture.get(), Layout::SHADER_READ});
            tileSampled_[i] = true;
            gpuTile.textureIndex = index;
            gpuTile.textureDimensions = {static_cast<float>(copy->textureWidth),
                                         static_cast<float>(copy->textureHeight), 1.0f};
            gpuTile.flags =
                (gpuTile.flags & GPUTileFlag::ShiftHalf) | GPUTileFlag::HasReplacement | GPUTileFlag::FramebufferCopy;
            continue;
        }
        const TextureUse use = textureCache.useTextureFull(tile.hash, workload);
        gpuTile.ulScale = use.scale;
        gpuTile.tcScale = use.scale;
        gpuTile.texelShift = {0, 0};
        gpuTile.texelMask = {0xFFFFFFFFu, 0xFFFFFFFFu};
        gpuTile.textureDimensions = use.dimensions;
        gpuTile.textureIndex = use.found ? use.slot : 0;
        tileSampled_[i] = use.found;
        gpuTile.flags = (use.hasReplacement && !use.forceNearest ? GPUTileFlag::HasReplacement : 0u) |
                        (use.hasMipmaps ? GPUTileFlag::HasMipmaps : 0u) |
                        (use.shiftHalf ? GPUTileFlag::ShiftHalf : 0u) |
                        (use.forceNearest ? GPUTileFlag::ForceNearest : 0u);
    }
    texturePairs_.build(drawLists_.renderIndices, tileSampled_, gpuTiles);
}

}  // namespace Prism
