#include "prism/framebuffers/render_target.h"

#include "prism/framebuffers/texture_desc.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

namespace Prism {

namespace {

using Layout = rhi::RenderTextureLayout;

// Each new set of textures gets a number no target has had: a framebuffer cache keyed by a
// target's address and generation must not take a target made anew at a freed one's address
// (after the targets are destroyed) for the old one, whose framebuffers name destroyed textures.
uint64_t nextGeneration() {
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}
namespace Stage = rhi::RenderBarrierStage;

// A rounded size in 1..16384; NaN gives 1.
uint32_t clampedSize(float v) {
    const float rounded = std::round(v);
    if (!(rounded >= 1.0f)) {
        return 1;
    }
    return rounded < float(RenderTarget::kMaxSize) ? uint32_t(rounded) : RenderTarget::kMaxSize;
}

// Scissor edges of a float viewport, saturated to the target's range.
int32_t edge(float v) { return v > 0.0f ? int32_t(std::min(v, float(RenderTarget::kMaxSize))) : 0; }

}  // namespace

RenderTarget::RenderTarget(uint32_t address, uint32_t kind, const Multisampling& multisampling, bool highPrecision)
    : multisampling(multisampling), address(address), kind(kind), highPrecision(highPrecision) {}

rhi::RenderFormat RenderTarget::colorBufferFormat(bool highPrecision) {
    return highPrecision ? rhi::RenderFormat::R16G16B16A16_UNORM : rhi::RenderFormat::R8G8B8A8_UNORM;
}

std::unique_ptr<rhi::RenderTexture> RenderTarget::createTexture(rhi::RenderDevice* device,
                                                                rhi::RenderFormat textureFormat,
                                                                const Multisampling& sampling,
                                                                rhi::RenderTextureFlags flags,
                                                                const rhi::RenderClearValue* clear) const {
    rhi::RenderTextureDesc desc = textureDesc2D(width, height, textureFormat, flags);
    desc.multisampling = sampling;
    desc.optimizedClearValue = clear;
    return device->createTexture(desc);
}

bool RenderTarget::resize(CommandWorker* worker, uint32_t newWidth, uint32_t newHeight) {
    if (!isEmpty() && width >= newWidth && height >= newHeight) {
        return false;
    }
    const uint32_t w = std::max(newWidth, width);
    const uint32_t h = std::max(newHeight, height);
    if (kind == kDepth) {
        setupDepth(worker, w, h);
    } else {
        setupColor(worker, w, h);
    }
    return true;
}

void RenderTarget::setupColor(CommandWorker* worker, uint32_t w, uint32_t h) {
    release();
    width = w;
    height = h;
    downsampledMultiplier = 0;
    format = colorBufferFormat(highPrecision);
    rhi::RenderClearValue clear;
    clear.format = format;
    clear.color = {0.0f, 0.0f, 0.0f, 1.0f};
    texture = createTexture(worker->device, format, multisampling, rhi::RenderTextureFlag::RENDER_TARGET, &clear);
    textureView = viewOf(texture.get(), format);
    texture->setName("Render Target Color #" + std::to_string(address));
    if (!worker->device->getCapabilities().dualSourceBlending) {
        coverageTexture =
            createTexture(worker->device, format, multisampling, rhi::RenderTextureFlag::RENDER_TARGET, &clear);
        coverageView = viewOf(coverageTexture.get(), format);
        coverageTexture->setName("Render Target Coverage #" + std::to_string(address));
        coverageDescriptorSet = std::make_unique<SingleTextureDescriptorSet>(worker->device);
        coverageDescriptorSet->set()->setTexture(coverageDescriptorSet->texture, coverageTexture.get(),
                                                 Layout::SHADER_READ, coverageView.get());
    }
    generation = nextGeneration();
    if (multisampling.sampleCount > 1) {
        resolvedTexture =
            createTexture(worker->device, format, Multisampling{}, rhi::RenderTextureFlag::RENDER_TARGET, &clear);
        resolvedView = viewOf(resolvedTexture.get(), format);
        resolvedTexture->setName("Render Target Color Resolved #" + std::to_string(address));
    }
}

void RenderTarget::setupDepth(CommandWorker* worker, uint32_t w, uint32_t h) {
    release();
    width = w;
    height = h;
    downsampledMultiplier = 0;
    format = depthBufferFormat();
    rhi::RenderClearValue clear;
    clear.format = format;
    clear.depth = 1.0f;
    texture = createTexture(worker->device, format, multisampling, rhi::RenderTextureFlag::DEPTH_TARGET, &clear);
    textureView = viewOf(texture.get(), format);
    texture->setName("Render Target Depth #" + std::to_string(address));
    generation = nextGeneration();
}

void RenderTarget::release() {
    framebuffer.reset();
    resolveFramebuffer.reset();
    copyDescriptorSet.reset();
    resolveDescriptorSet.reset();
    downsampleDescriptorSet.reset();
    readbackInputDescriptorSet.reset();
    tileCopySourceSet.reset();
    coverageDescriptorSet.reset();
    coverageView.reset();
    coverageTexture.reset();
    resolvedView.reset();
    resolvedTexture.reset();
    textureView.reset();
    downsampledTexture.reset();
    dummyTexture.reset();
    texture.reset();
    coverageSynced = false;
}

void RenderTarget::markDirty() {
    needsResolve = true;
    coverageSynced = false;
}

void RenderTarget::ensureFramebuffer(CommandWorker* worker) {
    if (framebuffer != nullptr) {
        return;
    }
    rhi::RenderFramebufferDesc desc;
    const rhi::RenderTexture* colors[1];
    if (kind == kDepth) {
        if (dummyTexture == nullptr) {
            dummyTexture = createTexture(worker->device, colorBufferFormat(highPrecision), multisampling,
                                         rhi::RenderTextureFlag::RENDER_TARGET, nullptr);
            dummyTexture->setName("Render Target Dummy");
        }
        colors[0] = dummyTexture.get();
        desc.depthAttachment = texture.get();
    } else {
        colors[0] = texture.get();
    }
    desc.colorAttachments = colors;
    desc.colorAttachmentsCount = 1;
    framebuffer = worker->device->createFramebuffer(desc);
}

void RenderTarget::setFullViewport(rhi::RenderCommandList* list, uint32_t x, uint32_t y, uint32_t w, uint32_t h) const {
    const rhi::RenderViewport viewport{float(x), float(y), float(w), float(h), 0.0f, 1.0f};
    const rhi::RenderRect scissor{int32_t(x), int32_t(y), int32_t(x + w), int32_t(y + h)};
    list->setViewports(&viewport, 1);
    list->setScissors(&scissor, 1);
}

void RenderTarget::clearColor(CommandWorker* worker) {
    ensureFramebuffer(worker);
    rhi::RenderCommandList* list = worker->commandList.get();
    const rhi::RenderTextureBarrier barrier{texture.get(), Layout::COLOR_WRITE};
    list->barriers(Stage::GRAPHICS, nullptr, 0, &barrier, 1);
    list->setFramebuffer(framebuffer.get());
    list->clearColor(0, {0.0f, 0.0f, 0.0f, 1.0f});
    markDirty();
}

void RenderTarget::clearDepth(CommandWorker* worker) {
    ensureFramebuffer(worker);
    rhi::RenderCommandList* list = worker->commandList.get();
    const rhi::RenderTextureBarrier barriers[] = {{texture.get(), Layout::DEPTH_WRITE},
                                                  {dummyTexture.get(), Layout::COLOR_WRITE}};
    list->barriers(Stage::GRAPHICS, nullptr, 0, barriers, 2);
    list->setFramebuffer(framebuffer.get());
    list->clearDepth(true, false, 1.0f, 0);
    markDirty();
}

void RenderTarget::copyFromChange(CommandWorker* worker, const FramebufferChange& change, uint32_t changeWidth,
                                  uint32_t rows, uint32_t rowStart, const ShaderLibrary& library) {
    ensureFramebuffer(worker);
    rhi::RenderCommandList* list = worker->commandList.get();
    const bool depth = kind == kDepth;
    std::vector<rhi::RenderTextureBarrier> barriers = {
        {texture.get(), depth ? Layout::DEPTH_WRITE : Layout::COLOR_WRITE},
        {change.texture.get(), Layout::SHADER_READ},
        {change.maskTexture.get(), Layout::SHADER_READ}};
    if (depth) {
        barriers.push_back({dummyTexture.get(), Layout::COLOR_WRITE});
    }
    list->barriers(Stage::GRAPHICS, nullptr, 0, barriers.data(), uint32_t(barriers.size()));
    list->setFramebuffer(framebuffer.get());
    const float sx = resolutionScale[0], sy = resolutionScale[1];
    const float w = float(changeWidth), r = float(rows), start = float(rowStart);
    rhi::RenderViewport viewport;
    if (sx > sy) {
        viewport = {(sx * w - sy * w) / 2.0f, sy * start, sy * w, sy * r, 0.0f, 1.0f};
    } else {
        viewport = {0.0f, sy * start + (sy * r - sx * r) / 2.0f, sx * w, sx * r, 0.0f, 1.0f};
    }
    const rhi::RenderRect scissor{edge(std::floor(viewport.x)), edge(std::floor(viewport.y)),
                                  edge(std::ceil(viewport.x + viewport.width)),
                                  edge(std::ceil(viewport.y + viewport.height))};
    list->setViewports(&viewport, 1);
    list->setScissors(&scissor, 1);
    const PipelineAndLayout& pass = depth ? library.changesDrawDepth : library.changesDrawColor;
    list->setPipeline(pass.pipeline.get());
    list->setGraphicsPipelineLayout(pass.layout.get());
    const uint32_t resolution[2] = {changeWidth, rows};
    list->setGraphicsPushConstants(0, resolution);
    list->setGraphicsDescriptorSet(change.readSet->set(), 0);
    list->setVertexBuffers(0, nullptr, 0, nullptr);
    list->drawInstanced(3, 1, 0, 0);
    markDirty();
}

void RenderTarget::copyFromTarget(CommandWorker* worker, RenderTarget& source, uint32_t x, uint32_t y, uint32_t w,
                                  uint32_t h, const ShaderLibrary& library) {
    const bool toDepth = kind == kDepth;
    const bool multisampled = source.multisampling.sampleCount > 1;
    const PipelineAndLayout& pass = toDepth ? (multisampled ? library.colorToDepthMS : library.colorToDepth)
                                            : (multisampled ? library.depthToColorMS : library.depthToColor);
    ensureFramebuffer(worker);
    if (source.copyDescriptorSet == nullptr) {
        source.copyDescriptorSet = std::make_unique<SingleTextureDescriptorSet>(worker->device);
        source.copyDescriptorSet->set()->setTexture(source.copyDescriptorSet->texture, source.texture.get(),
                                                    Layout::SHADER_READ, source.textureView.get());
    }
    rhi::RenderCommandList* list = worker->commandList.get();
    std::vector<rhi::RenderTextureBarrier> barriers = {
        {texture.get(), toDepth ? Layout::DEPTH_WRITE : Layout::COLOR_WRITE},
        {source.texture.get(), Layout::SHADER_READ}};
    if (toDepth) {
        barriers.push_back({dummyTexture.get(), Layout::COLOR_WRITE});
    }
    list->barriers(Stage::GRAPHICS, nullptr, 0, barriers.data(), uint32_t(barriers.size()));
    list->setFramebuffer(framebuffer.get());
    setFullViewport(list, x, y, w, h);
    list->setPipeline(pass.pipeline.get());
    list->setGraphicsPipelineLayout(pass.layout.get());
    list->setGraphicsDescriptorSet(source.copyDescriptorSet->set(), 0);
    const uint32_t usesHDR = library.highPrecisionColor;
    list->setGraphicsPushConstants(0, &usesHDR);
    list->setVertexBuffers(0, nullptr, 0, nullptr);
    list->drawInstanced(3, 1, 0, 0);
    markDirty();
}

void RenderTarget::copyRegionFromTarget(CommandWorker* worker, RenderTarget& source, const SubpixelRect& region,
                                        const ShaderLibrary& library) {
    if (region.isEmpty()) {
        return;
    }
    const int left = std::max(region.left(false), 0);
    const int top = std::max(region.top(false), 0);
    const int width = region.right(true) - left;
    const int height = region.bottom(true) - top;
    if (width > 0 && height > 0) {
        copyFromTarget(worker, source, uint32_t(left), uint32_t(top), uint32_t(width), uint32_t(height), library);
    }
}

void RenderTarget::resolve(CommandWorker* worker, const ShaderLibrary& library) {
    if (!needsResolve || resolvedTexture == nullptr) {
        return;
    }
    rhi::RenderCommandList* list = worker->commandList.get();
    if (library.hardwareResolve.load(std::memory_order_relaxed)) {
        const rhi::RenderTextureBarrier barriers[] = {{texture.get(), Layout::RESOLVE_SOURCE},
                                                      {resolvedTexture.get(), Layout::RESOLVE_DEST}};
        list->barriers(Stage::COPY, nullptr, 0, barriers, 2);
        list->resolveTexture(resolvedTexture.get(), texture.get());
    } else {
        const rhi::RenderTextureBarrier barriers[] = {{texture.get(), Layout::SHADER_READ},
                                                      {resolvedTexture.get(), Layout::COLOR_WRITE}};
        list->barriers(Stage::GRAPHICS, nullptr, 0, barriers, 2);
        if (resolveDescriptorSet == nullptr) {
            resolveDescriptorSet = std::make_unique<SingleTextureDescriptorSet>(worker->device);
            resolveDescriptorSet->set()->setTexture(resolveDescriptorSet->texture, texture.get(), Layout::SHADER_READ,
                                                    textureView.get());
        }
        drawResolve(worker, *resolveDescriptorSet, 0, 0, width, height, library);
    }
    needsResolve = false;
}

void RenderTarget::drawResolve(CommandWorker* worker, SingleTextureDescriptorSet& set, uint32_t x, uint32_t y,
                               uint32_t w, uint32_t h, const ShaderLibrary& library) {
    rhi::RenderCommandList* list = worker->commandList.get();
    if (resolvedTexture != nullptr) {
        if (resolveFramebuffer == nullptr) {
            const rhi::RenderTexture* colors[] = {resolvedTexture.get()};
            rhi::RenderFramebufferDesc desc;
            desc.colorAttachments = colors;
            desc.colorAttachmentsCount = 1;
            resolveFramebuffer = worker->device->createFramebuffer(desc);
        }
        list->setFramebuffer(resolveFramebuffer.get());
    } else {
        ensureFramebuffer(worker);
        list->setFramebuffer(framebuffer.get());
    }
    list->setPipeline(library.resolve.pipeline.get());
    list->setGraphicsPipelineLayout(library.resolve.layout.get());
    list->setVertexBuffers(0, nullptr, 0, nullptr);
    setFullViewport(list, x, y, w, h);
    list->setGraphicsDescriptorSet(set.set(), 0);
    const float rectangle[4] = {float(x), float(y), float(w), float(h)};
    list->setGraphicsPushConstants(0, rectangle);
    list->drawInstanced(3, 1, 0, 0);
}

void RenderTarget::resolveFrom(CommandWorker* worker, RenderTarget& source, const ShaderLibrary& library) {
    rhi::RenderCommandList* list = worker->commandList.get();
    const uint32_t w = std::min(width, source.width);
    const uint32_t h = std::min(height, source.height);
    if (library.hardwareResolve.load(std::memory_order_relaxed) && worker->device->getCapabilities().regionResolve) {
        const rhi::RenderTextureBarrier barriers[] = {{source.texture.get(), Layout::RESOLVE_SOURCE},
                                                      {texture.get(), Layout::RESOLVE_DEST}};
        list->barriers(Stage::COPY, nullptr, 0, barriers, 2);
        const rhi::RenderRect rect{0, 0, int32_t(w), int32_t(h)};
        list->resolveTextureRegion(texture.get(), 0, 0, source.texture.get(), &rect, rhi::RenderResolveMode::AVERAGE);
    } else {
        const rhi::RenderTextureBarrier barriers[] = {{source.texture.get(), Layout::SHADER_READ},
                                                      {texture.get(), Layout::COLOR_WRITE}};
        list->barriers(Stage::GRAPHICS, nullptr, 0, barriers, 2);
        if (source.resolveDescriptorSet == nullptr) {
            source.resolveDescriptorSet = std::make_unique<SingleTextureDescriptorSet>(worker->device);
            source.resolveDescriptorSet->set()->setTexture(source.resolveDescriptorSet->texture, source.texture.get(),
                                                           Layout::SHADER_READ, source.textureView.get());
        }
        drawResolve(worker, *source.resolveDescriptorSet, 0, 0, w, h, library);
    }
    coverageSynced = false;
    resolutionScale = source.resolutionScale;
    downsampleMultiplier = source.downsampleMultiplier;
    misalignment = source.misalignment;
    filterOffset = source.filterOffset;
}

void RenderTarget::downsample(CommandWorker* worker, const ShaderLibrary& library) {
    resolve(worker, library);
    if (downsampleMultiplier != downsampledMultiplier) {
        downsampledTexture.reset();
        downsampleDescriptorSet.reset();
        downsampledMultiplier = 0;
    }
    const uint32_t multiplier = std::max(downsampleMultiplier, 1u);
    const uint32_t w = width / multiplier;
    const uint32_t h = height / multiplier;
    if (downsampledTexture == nullptr) {
        downsampledTexture = worker->device->createTexture(
            textureDesc2D(std::max(w, 1u), std::max(h, 1u), colorBufferFormat(highPrecision),
                          rhi::RenderTextureFlag::STORAGE | rhi::RenderTextureFlag::UNORDERED_ACCESS));
        downsampledTexture->setName("Render Target Downsampled");
        downsampledMultiplier = downsampleMultiplier;
    }
    if (downsampleDescriptorSet == nullptr) {
        downsampleDescriptorSet = std::make_unique<ImagePairDescriptorSet>(worker->device);
        downsampleDescriptorSet->set()->setTexture(downsampleDescriptorSet->input, readableTexture(),
                                                   Layout::SHADER_READ);
        downsampleDescriptorSet->set()->setTexture(downsampleDescriptorSet->output, downsampledTexture.get(),
                                                   Layout::GENERAL);
    }
    rhi::RenderCommandList* list = worker->commandList.get();
    const rhi::RenderTextureBarrier barriers[] = {{readableTexture(), Layout::SHADER_READ},
                                                  {downsampledTexture.get(), Layout::GENERAL}};
    list->barriers(Stage::COMPUTE, nullptr, 0, barriers, 2);
    list->setPipeline(library.boxFilter.pipeline.get());
    list->setComputePipelineLayout(library.boxFilter.layout.get());
    const uint32_t push[6] = {width, height, downsampleMultiplier, downsampleMultiplier, filterOffset, 0};
    list->setComputePushConstants(0, push);
    list->setComputeDescriptorSet(downsampleDescriptorSet->set(), 0);
    list->dispatch(w > 0 ? (w + 7) / 8 : 1, h > 0 ? (h + 7) / 8 : 1, 1);
}

void RenderTarget::copyToCoverage(CommandWorker* worker) {
    if (coverageTexture == nullptr) {
        return;
    }
    if (coverageSynced) {
        coverageSynced = false;
        return;
    }
    rhi::RenderCommandList* list = worker->commandList.get();
    const rhi::RenderTextureBarrier before[] = {{texture.get(), Layout::COPY_SOURCE},
                                                {coverageTexture.get(), Layout::COPY_DEST}};
    list->barriers(Stage::COPY, nullptr, 0, before, 2);
    list->copyTexture(coverageTexture.get(), texture.get());
    const rhi::RenderTextureBarrier after[] = {{texture.get(), Layout::COLOR_WRITE},
                                               {coverageTexture.get(), Layout::COLOR_WRITE}};
    list->barriers(Stage::GRAPHICS, nullptr, 0, after, 2);
}

void RenderTarget::restoreCoverage(CommandWorker* worker, const ShaderLibrary& library) {
    if (coverageTexture == nullptr) {
        return;
    }
    ensureFramebuffer(worker);
    rhi::RenderCommandList* list = worker->commandList.get();
    const rhi::RenderTextureBarrier readable[] = {{coverageTexture.get(), Layout::SHADER_READ},
                                                  {texture.get(), Layout::COLOR_WRITE}};
    list->barriers(Stage::GRAPHICS, nullptr, 0, readable, 2);
    list->setFramebuffer(framebuffer.get());
    list->setPipeline(library.coverageRestore.pipeline.get());
    list->setGraphicsPipelineLayout(library.coverageRestore.layout.get());
    list->setGraphicsDescriptorSet(coverageDescriptorSet->set(), 0);
    list->setVertexBuffers(0, nullptr, 0, nullptr);
    setFullViewport(list, 0, 0, width, height);
    list->drawInstanced(3, 1, 0, 0);
    const rhi::RenderTextureBarrier writable{coverageTexture.get(), Layout::COLOR_WRITE};
    list->barriers(Stage::GRAPHICS, nullptr, 0, &writable, 1);
    coverageSynced = true;
}

ScaledTargetSize scaledTargetSize(uint32_t nativeWidth, uint32_t nativeHeight, std::array<float, 2> scale) {
    const uint32_t width = clampedSize(float(nativeWidth) * scale[0]);
    const uint32_t height = clampedSize(float(nativeHeight) * scale[1]);
    const uint32_t widthAtY = clampedSize(float(nativeWidth) * scale[1]);
    const uint32_t o = std::max(clampedSize(scale[1]), 1u);
    const uint32_t gap = widthAtY > width ? widthAtY - width : width - widthAtY;
    return {width, height, (o - (gap / 2) % o) % o};
}

std::array<float, 2> evenWidthScale(uint32_t nativeWidth, std::array<float, 2> scale) {
    uint32_t v = clampedSize(float(nativeWidth) * scale[0]);
    if (v % 2 == 1) {
        v += 1;
    }
    return {float(v) / float(nativeWidth), scale[1]};
}

}  // namespace Prism
