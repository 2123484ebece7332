// Tile copies read under another pixel size or format: a texture load of a framebuffer that a tile
// samples as, say, 8-bit colour-indexed texels gets a tile copy of its own, made on the GPU from
// the loaded tile copy, through the palette the tile uses.

#include <algorithm>
#include <set>

#include "prism/framebuffers/framebuffer_manager.h"
#include "prism/framebuffers/texture_desc.h"

namespace Prism {

namespace {

using Layout = rhi::RenderTextureLayout;
namespace Stage = rhi::RenderBarrierStage;

uint32_t clampSize(uint32_t v) { return std::clamp<uint32_t>(v, 1, TileCopy::kMaxSize); }

}  // namespace

void FramebufferManager::ensureTileCopyTexture(rhi::RenderDevice* device, TileCopy& copy, bool highPrecision,
                                               bool withFramebuffer) {
    if (copy.texture != nullptr && (copy.textureWidth < copy.width || copy.textureHeight < copy.height)) {
        copy.framebuffer.reset();
        copy.texture.reset();
    }
    if (copy.texture == nullptr) {
        copy.textureWidth = roundUp32(copy.width);
        copy.textureHeight = roundUp32(copy.height);
        const rhi::RenderTextureFlags flags = rhi::RenderTextureFlag::RENDER_TARGET | rhi::RenderTextureFlag::STORAGE |
                                              rhi::RenderTextureFlag::UNORDERED_ACCESS;
        copy.texture = device->createTexture(textureDesc2D(copy.textureWidth, copy.textureHeight,
                                                           RenderTarget::colorBufferFormat(highPrecision), flags));
        copy.newTexture = true;
    }
    if (withFramebuffer && copy.framebuffer == nullptr) {
        const rhi::RenderTexture* colors[] = {copy.texture.get()};
        rhi::RenderFramebufferDesc desc;
        desc.colorAttachments = colors;
        desc.colorAttachmentsCount = 1;
        copy.framebuffer = device->createFramebuffer(desc);
    }
}

FramebufferOperation FramebufferManager::makeReinterpretOperation(uint64_t sourceId,
                                                                  const ReinterpretParameters& parameters) {
    FramebufferOperation operation;
    operation.type = FramebufferOperation::Reinterpret;
    operation.tileCopyId = sourceId;
    operation.reinterpret = parameters;
    return operation;
}

void FramebufferManager::prepareReinterpretation(CommandWorker* worker, const FramebufferOperation& operation,
                                                 bool highPrecision) {
    const ReinterpretParameters& p = operation.reinterpret;
    TileCopy& source = tileCopies_[operation.tileCopyId];
    if (source.texture == nullptr) {
        source.skip = true;
        return;
    }
    // Texels per row follow from the bits per row staying the same.
    uint32_t width = source.width;
    float sampleScale = 1.0f;
    if (p.sourceSiz < p.destinationSiz) {
        const uint32_t shift = p.destinationSiz - p.sourceSiz;
        width >>= shift;
        sampleScale = float(1u << shift);
    } else if (p.sourceSiz > p.destinationSiz) {
        const uint32_t shift = p.sourceSiz - p.destinationSiz;
        width <<= shift;
        sampleScale = 1.0f / float(1u << shift);
    }
    // The source's fields are read before the map may grow: the destination can be a new entry.
    const uint32_t height = clampSize(source.height);
    const std::array<uint32_t, 2> ditherOffset = source.ditherOffset;
    const uint32_t ditherMode = source.ditherMode;
    source.skip = false;

    TileCopy& destination = tileCopies_[p.destinationId];
    destination.id = p.destinationId;
    destination.copyFlag = p.copyFlag;
    destination.firstParameters = p.firstParameters;
    destination.secondParameters = p.secondParameters;
    destination.width = clampSize(width);
    destination.height = height;
    destination.sampleScale = sampleScale;
    destination.ditherOffset = ditherOffset;
    destination.ditherMode = ditherMode;
    destination.skip = false;
    ensureTileCopyTexture(worker->device, destination, highPrecision, false);
}

rhi::RenderTexture* FramebufferManager::dummyPalette(CommandWorker* worker) {
    if (dummyPalette_ == nullptr) {
        rhi::RenderTextureDesc desc = textureDesc2D(4, 1, rhi::RenderFormat::R8_UINT, 0);
        desc.dimension = rhi::RenderTextureDimension::TEXTURE_1D;
        dummyPalette_ = worker->device->createTexture(desc);
        const rhi::RenderTextureBarrier barrier{dummyPalette_.get(), Layout::SHADER_READ};
        worker->commandList->barriers(Stage::COMPUTE, nullptr, 0, &barrier, 1);
    }
    return dummyPalette_.get();
}

void FramebufferManager::performReinterpretation(CommandWorker* worker, const FramebufferOperation& operation,
                                                 bool highPrecision, TextureCache* textureCache, uint64_t currentFrame,
                                                 std::vector<ReinterpretDispatch>& dispatches,
                                                 std::vector<TileCopy*>& discards) {
    const ReinterpretParameters& p = operation.reinterpret;
    auto sourceIt = tileCopies_.find(operation.tileCopyId);
    auto destinationIt = tileCopies_.find(p.destinationId);
    if (sourceIt == tileCopies_.end() || sourceIt->second.skip || sourceIt->second.texture == nullptr ||
        destinationIt == tileCopies_.end() || destinationIt->second.texture == nullptr) {
        return;
    }
    TileCopy& source = sourceIt->second;
    TileCopy& destination = destinationIt->second;
    const bool paletted = p.paletteHash != 0;
    ReinterpretCB constants{{destination.width, destination.height},
                            destination.sampleScale,
                            p.sourceSiz,
                            p.sourceFmt,
                            p.destinationSiz,
                            p.destinationFmt,
                            paletted ? p.paletteFormat + 1 : 0,
                            destination.ditherMode,
                            uint32_t(writeTimestampCounter_) + uint32_t(destination.id),
                            {destination.ditherOffset[0], destination.ditherOffset[1]},
                            highPrecision ? 1u : 0u};
    if (destination.newTexture) {
        discards.push_back(&destination);
        destination.newTexture = false;
    }
    if (reinterpretSetsUsed_ == reinterpretSets_.size()) {
        reinterpretSets_.push_back(std::make_unique<ReinterpretDescriptorSet>(worker->device));
    }
    ReinterpretDescriptorSet* set = reinterpretSets_[reinterpretSetsUsed_++].get();
    set->set()->setTexture(set->source, source.texture.get(), Layout::SHADER_READ);
    set->set()->setTexture(set->destination, destination.texture.get(), Layout::GENERAL);
    // The palette's bytes as the cache keeps a texture-memory upload: one byte per texel.
    rhi::RenderTexture* palette = nullptr;
    if (paletted && textureCache != nullptr) {
        const auto [found, slot] = textureCache->useTexture(p.paletteHash, currentFrame);
        CachedTexture* cached = found ? textureCache->getTexture(slot) : nullptr;
        palette = cached != nullptr ? cached->tmem.get() : nullptr;
    }
    set->set()->setTexture(set->palette, palette != nullptr ? palette : dummyPalette(worker), Layout::SHADER_READ);
    dispatches.push_back({&source, &destination, constants, set});
}

void FramebufferManager::recordReinterpretDispatches(rhi::RenderCommandList* list, const ShaderLibrary& library,
                                                     const std::vector<ReinterpretDispatch>& dispatches) {
    std::vector<rhi::RenderTextureBarrier> before;
    std::vector<rhi::RenderTextureBarrier> after;
    std::set<rhi::RenderTexture*> seen;
    // Once per texture: several readings of one copy share their source.
    auto add = [&](std::vector<rhi::RenderTextureBarrier>& list, rhi::RenderTexture* texture, Layout layout) {
        if (seen.insert(texture).second) {
            list.push_back({texture, layout});
        }
    };
    for (const ReinterpretDispatch& dispatch : dispatches) {
        // A source that no draw filled this time still has to be readable.
        add(before, dispatch.source->texture.get(), Layout::SHADER_READ);
    }
    for (const ReinterpretDispatch& dispatch : dispatches) {
        add(before, dispatch.destination->texture.get(), Layout::GENERAL);
        after.push_back({dispatch.destination->texture.get(), Layout::SHADER_READ});
    }
    list->barriers(Stage::COMPUTE, nullptr, 0, before.data(), uint32_t(before.size()));
    list->setPipeline(library.reinterpret.pipeline.get());
    list->setComputePipelineLayout(library.reinterpret.layout.get());
    for (const ReinterpretDispatch& dispatch : dispatches) {
        list->setComputeDescriptorSet(dispatch.set->set(), 0);
        list->setComputePushConstants(0, &dispatch.constants);
        list->dispatch((dispatch.constants.resolution[0] + 7) / 8, (dispatch.constants.resolution[1] + 7) / 8, 1);
    }
    list->barriers(Stage::GRAPHICS | Stage::COMPUTE, nullptr, 0, after.data(), uint32_t(after.size()));
}

}  // namespace Prism
