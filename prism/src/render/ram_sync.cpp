#include "prism/render/ram_sync.h"

#include <algorithm>
#include <set>

namespace Prism {

namespace ram_sync {

namespace Flag = rhi::RenderBufferFlag;

uint32_t roundedUp(int32_t quarterPixels) { return uint32_t(std::max(0, (quarterPixels + 3) >> 2)); }
uint32_t roundedDown(int32_t quarterPixels) { return uint32_t(std::max(0, quarterPixels >> 2)); }

// A one-row area is read back only as far as it reaches: the rest of that row in RAM may be
// another image the game keeps beside it.
uint32_t readWidth(uint32_t width, uint32_t rows, const SubpixelRect& area) {
    return rows < 2 ? std::min(width, roundedUp(area.lrx)) : width;
}

// Locks the shared records when the program shares them with the workload thread, both at once
// as its other users take them.
class SharedLocks {
public:
    SharedLocks(std::mutex* framebuffers, std::mutex* targets) {
        if (framebuffers != nullptr) {
            framebuffers_ = std::unique_lock(*framebuffers, std::defer_lock);
        }
        if (targets != nullptr) {
            targets_ = std::unique_lock(*targets, std::defer_lock);
        }
        if (framebuffers_.mutex() != nullptr && targets_.mutex() != nullptr) {
            std::lock(framebuffers_, targets_);
        } else if (framebuffers_.mutex() != nullptr) {
            framebuffers_.lock();
        } else if (targets_.mutex() != nullptr) {
            targets_.lock();
        }
    }

private:
    std::unique_lock<std::mutex> framebuffers_;
    std::unique_lock<std::mutex> targets_;
};

// The image is written back with the dither its draws used most. The console never dithers a
// fill, whatever the dither mode says: a pair of fills alone counts as undithered, or its exact
// fill colour would come back off by a step at some pixels.
std::array<int32_t, 4> pairDither(const FramebufferPair& pair) {
    constexpr uint32_t kNoDither = 3;
    std::array<int32_t, 4> counts{};
    for (uint32_t mode = 0; mode < counts.size(); mode++) {
        const uint32_t to = pair.fillRectsOnly ? kNoDither : mode;
        counts[to] += int32_t(pair.ditherCounts[mode]);
    }
    return counts;
}

}  // namespace ram_sync

RAMSynchroniser::RAMSynchroniser(const RAMSyncSetup& setup)
    : setup_(setup),
      renderer_(std::make_unique<FramebufferRenderer>(setup.worker, setup.shaderLibrary)),
      processPass_(std::make_unique<RendererDescriptorSets>(setup.device)),
      drawDataUploader_(std::make_unique<BufferUploader>(setup.device)),
      tileUploader_(std::make_unique<BufferUploader>(setup.device)),
      recordUploader_(std::make_unique<BufferUploader>(setup.device)),
      framebufferCache_(std::make_unique<RenderFramebufferCache>(setup.device)),
      copies_(uint32_t(setup.rdram.size())) {}

RAMSynchroniser::~RAMSynchroniser() = default;

bool RAMSynchroniser::preparePairFramebuffers(FramebufferManager& manager, const FramebufferPair& pair,
                                              PairFramebuffers& out) {
    using namespace ram_sync;
    if (pair.drawColorRect.isEmpty()) {
        return false;
    }
    out = PairFramebuffers{};
    const uint32_t width = pair.colorWidth;
    out.rows = roundedUp(pair.drawColorRect.lry);
    out.colourWidth = readWidth(width, out.rows, pair.drawColorRect);
    out.colourRowStart = roundedDown(pair.drawColorRect.uly);
    out.colourRowEnd = out.rows;
    if (!pair.colorIsDepth()) {
        out.colourFramebuffer = &manager.get(pair.colorAddress, pair.colorSiz, width, out.rows);
    }
    if (!pair.usesDepth()) {
        return true;
    }
    // What a pair draws through its colour image into depth is what it writes to depth.
    const uint32_t depthAddress = pair.colorIsDepth() ? pair.colorAddress : pair.depthAddress;
    const SubpixelRect& depthArea = pair.colorIsDepth() ? pair.drawColorRect : pair.drawDepthRect;
    out.depthFramebuffer = &manager.get(depthAddress, 2, width, out.rows);
    out.depthFramebuffer->usedAsDepth = true;
    if (!depthArea.isEmpty()) {
        const uint32_t depthRows = roundedUp(depthArea.lry);
        out.depthWidth = readWidth(width, depthRows, depthArea);
        out.depthRowStart = roundedDown(depthArea.uly);
        out.depthRowEnd = depthRows;
    }
    return true;
}

void RAMSynchroniser::sizeTargets(const Workload& w, std::vector<PairTargets>& pairs) {
    RenderTargetManager& targets = *setup_.renderTargetManager;
    std::set<RenderTarget*> grown;
    {
        CommandWorkerScope scope(setup_.worker);
        for (uint32_t p = 0; p < pairs.size(); p++) {
            const FramebufferPair& pair = w.framebufferPairs[p];
            PairTargets& t = pairs[p];
            t.drawn = preparePairFramebuffers(*setup_.framebufferManager, pair, t.framebuffers);
            if (!t.drawn) {
                continue;
            }
            const PairFramebuffers& f = t.framebuffers;
            uint32_t width = pair.colorWidth;
            uint32_t height = f.rows;
            if (f.colourFramebuffer != nullptr) {
                t.colour =
                    targets.get({f.colourFramebuffer->address, pair.colorWidth, pair.colorSiz, RenderTarget::kColor});
            }
            if (f.depthFramebuffer != nullptr) {
                t.depth = targets.get({f.depthFramebuffer->address, pair.colorWidth, 2, RenderTarget::kDepth});
            }
            for (const RenderTarget* existing : {t.colour, t.depth}) {
                if (existing != nullptr && !existing->isEmpty()) {
                    width = std::max(width, existing->width);
                    height = std::max(height, existing->height);
                }
            }
            if (t.colour != nullptr) {
                f.colourFramebuffer->transfer.resetBuffers();
                if (t.colour->resize(setup_.worker, width, height)) {
                    grown.insert(t.colour);
                    f.colourFramebuffer->loadedHeight = 0;
                }
            }
            if (t.depth == nullptr) {
                if (dummyDepth_ == nullptr) {
                    dummyDepth_ = std::make_unique<RenderTarget>(0, RenderTarget::kDepth, targets.multisampling(),
                                                                 targets.highPrecisionColor());
                }
                t.depth = dummyDepth_.get();
            } else {
                f.depthFramebuffer->transfer.resetBuffers();
            }
            // Depth is sized with its colour target: the two are attached together.
            const uint32_t colourWidth = t.colour != nullptr ? t.colour->width : 0;
            const uint32_t colourHeight = t.colour != nullptr ? t.colour->height : 0;
            if (t.depth->resize(setup_.worker, std::max(width, colourWidth), std::max(height, colourHeight))) {
                grown.insert(t.depth);
                if (f.depthFramebuffer != nullptr) {
                    f.depthFramebuffer->loadedHeight = 0;
                }
            }
        }
        for (uint32_t p = 0; p < pairs.size(); p++) {
            const FramebufferPair& pair = w.framebufferPairs[p];
            for (const auto* operations : {&pair.startOperations, &pair.endOperations}) {
                setup_.framebufferManager->prepareOperations(setup_.worker, *operations, {1.0f, 1.0f}, targets, grown);
            }
        }
    }
    for (RenderTarget* target : grown) {
        framebufferCache_->removeTarget(target);
    }
}

void RAMSynchroniser::buildDraws(const Workload& w, std::vector<PairTargets>& pairs, uint32_t first, uint32_t end) {
    using namespace ram_sync;
    DrawBuffers& slots = buffers_.drawBuffers;
    tiles_ = w.tileParams;
    tiles_.resize(std::max<size_t>(tiles_.size(), 1));
    buffers_.reset();
    buffers_.ensureOutputBuffers(setup_.device, w.worldIndices.size(), 0, false);
    buffers_.updateUploadRanges(w);
    buffers_.uploadDrawData(w, *drawDataUploader_);
    tileUploader_->submit({wholeUpload(w.renderParams, Flag::STORAGE, slots[DrawSlot::RDPParams]),
                           wholeUpload(tiles_, Flag::STORAGE, slots[DrawSlot::RDPTiles]),
                           wholeUpload(w.rectPositions, Flag::VERTEX, slots[DrawSlot::RectPositions]),
                           wholeUpload(w.rectTexcoords, Flag::VERTEX, slots[DrawSlot::RectTexcoords]),
                           wholeUpload(w.rectColors, Flag::VERTEX, slots[DrawSlot::RectColors])});
    processPass_->setup(w, buffers_, 0.0f, 1.0f);

    uint32_t records = 0;
    for (uint32_t p = first; p < end; p++) {
        PairTargets& t = pairs[p];
        if (!t.drawn) {
            continue;
        }
        const FramebufferPair& pair = w.framebufferPairs[p];
        const RenderTargetKey colourKey = t.colour != nullptr ? RenderTargetKey{pair.colorAddress, pair.colorWidth,
                                                                                pair.colorSiz, RenderTarget::kColor}
                                                              : RenderTargetKey{};
        const RenderTargetKey depthKey{t.depth->address, pair.colorWidth, 2, RenderTarget::kDepth};
        RenderFramebufferEntry& entry = framebufferCache_->get({colourKey, depthKey, 0}, t.colour, t.depth);
        const RenderTarget& sized = t.colour != nullptr ? *t.colour : *t.depth;
        FramebufferDrawRequest request;
        request.worker = setup_.worker;
        request.binding = &entry;
        request.buffers = &buffers_;
        request.shaderCache = setup_.rasterShaderCache;
        request.draws.workload = &w;
        request.draws.pairIndex = p;
        request.draws.nativeWidth = pair.colorWidth;
        request.draws.targetWidth = sized.width;
        request.draws.targetHeight = sized.height;
        renderer_->buildFramebufferDraws(request);
        t.record = records++;
    }
    gpuTiles_.assign(std::max<size_t>(w.textureTiles.size(), 1), GPUTile{});
    renderer_->resolveGPUTiles(w.textureTiles, gpuTiles_, *setup_.framebufferManager, *setup_.textureCache, w.id);
    descriptions_.clear();
    for (const RendererDraw& draw : renderer_->draws()) {
        descriptions_.push_back(draw.renderParams);
    }
    descriptions_.resize(std::max<size_t>(descriptions_.size(), 1));
    recordUploader_->submit({wholeUpload(descriptions_, Flag::STORAGE, slots[DrawSlot::RenderParams]),
                             wholeUpload(gpuTiles_, Flag::STORAGE, slots[DrawSlot::GPUTiles])});
}

// The rows of the image not yet in its target come from guest RAM, over a cleared target when
// nothing of it is there yet: the pair draws over what the game left in RAM, as the console does.
void RAMSynchroniser::bringInRows(Framebuffer& framebuffer, RenderTarget& target, uint32_t kind, uint32_t fmt,
                                  uint32_t copyId, bool changed) {
    if (changed) {
        framebuffer.resetModifiedRegion();
    }
    bool reloaded = false;
    if (!changed && framebuffer.writtenAsOtherKind(int32_t(kind))) {
        RenderTarget* other = setup_.renderTargetManager->get(
            {framebuffer.address, framebuffer.width, framebuffer.siz, uint32_t(framebuffer.renderTargetKind)});
        if (!other->isEmpty()) {
            target.copyRegionFromTarget(setup_.worker, *other, framebuffer.modifiedRegion, *setup_.shaderLibrary);
            framebuffer.resetModifiedRegion();
            reloaded = true;
        }
    }
    if ((framebuffer.loadedHeight == 0 && !reloaded) || changed) {
        if (kind == RenderTarget::kDepth) {
            target.clearDepth(setup_.worker);
        } else {
            target.clearColor(setup_.worker);
        }
        framebuffer.loadedHeight = 0;
    }
    if (framebuffer.loadedHeight >= framebuffer.height) {
        return;
    }
    const uint32_t first = framebuffer.loadedHeight;
    const uint32_t rows = framebuffer.height - first;
    const uint32_t address = framebuffer.address + first * framebuffer.imageRowBytes(framebuffer.width);
    std::vector<uint8_t> bytes(imageBytes(framebuffer.width, rows, framebuffer.siz));
    if (uint64_t(address) + bytes.size() <= setup_.rdram.size()) {
        readConsoleBytes(setup_.rdram.data(), address, bytes);
        copies_.store(copyId, address, bytes.data(), uint32_t(bytes.size()));
        FramebufferChange* change = framebuffer.uploadStoredRAM(setup_.worker, copies_, changePool_, kind, fmt, copyId,
                                                                first, rows, *setup_.shaderLibrary);
        if (change != nullptr) {
            target.copyFromChange(setup_.worker, *change, framebuffer.width, rows, first, *setup_.shaderLibrary);
        }
    }
    framebuffer.loadedHeight = framebuffer.height;
}

void RAMSynchroniser::performOperations(const std::vector<FramebufferOperation>& operations, uint32_t index) {
    setup_.framebufferManager->performOperations(setup_.worker, *workloadChanges_, copies_, *setup_.shaderLibrary,
                                                 operations, *setup_.renderTargetManager, index, setup_.textureCache,
                                                 workloadId_);
}

void RAMSynchroniser::recordPair(const FramebufferPair& pair, uint32_t index, PairTargets& t) {
    performOperations(pair.startOperations, index);
    if (t.drawn) {
        drawPair(pair, index, t);
    }
    performOperations(pair.endOperations, index);
}

void RAMSynchroniser::drawPair(const FramebufferPair& pair, uint32_t index, PairTargets& t) {
    FramebufferManager& manager = *setup_.framebufferManager;
    PairFramebuffers& f = t.framebuffers;
    if (f.colourFramebuffer != nullptr) {
        bringInRows(*f.colourFramebuffer, *t.colour, RenderTarget::kColor, pair.colorFmt, index, pair.startFromRAM);
    }
    bool depthFromRAM = false;
    if (f.depthFramebuffer != nullptr) {
        depthFromRAM = f.depthFramebuffer->loadedHeight < f.depthFramebuffer->height;
        bringInRows(*f.depthFramebuffer, *t.depth, RenderTarget::kDepth, kDepthImageFmt, index, pair.startDepthFromRAM);
    }
    renderer_->recordFramebufferDraws(setup_.worker, t.record);
    const uint64_t timestamp = manager.nextWriteTimestamp();
    if (f.colourFramebuffer != nullptr) {
        f.colourFramebuffer->modifiedRegion.merge(pair.drawColorRect);
        f.colourFramebuffer->renderTargetKind = RenderTarget::kColor;
        f.colourFramebuffer->fmt = pair.colorFmt;
        f.colourFramebuffer->writeTimestamp = timestamp;
        f.colourFramebuffer->addDitherCounters(ram_sync::pairDither(pair));
        f.colourFramebuffer->copyRenderTargetToReadback(setup_.worker, *t.colour, f.colourWidth, f.colourRowStart,
                                                        f.colourRowEnd, pair.colorFmt, uint32_t(readbackCounter_++),
                                                        *setup_.shaderLibrary);
    }
    if (f.depthFramebuffer == nullptr || f.depthWidth == 0) {
        return;
    }
    const SubpixelRect& depthArea = pair.colorIsDepth() ? pair.drawColorRect : pair.drawDepthRect;
    if (depthFromRAM || pair.depthWrite || pair.colorIsDepth()) {
        f.depthFramebuffer->modifiedRegion.merge(depthArea);
        f.depthFramebuffer->renderTargetKind = RenderTarget::kDepth;
        f.depthFramebuffer->fmt = kDepthImageFmt;
        f.depthFramebuffer->writeTimestamp = timestamp;
    }
    f.depthFramebuffer->copyRenderTargetToReadback(setup_.worker, *t.depth, f.depthWidth, f.depthRowStart,
                                                   f.depthRowEnd, kDepthImageFmt, uint32_t(readbackCounter_++),
                                                   *setup_.shaderLibrary);
}

// A batch is one submission: within it, what a pair samples of the images drawn before it is
// copied on the GPU in recording order. A pair that needs the earlier pairs' pixels in RAM (an
// image they overwrote, whose rows it brings in from RAM) starts a new batch; with "Copy with GPU"
// off every pair does.
void RAMSynchroniser::syncToRAM(const Workload& w, bool copyWithGPU, FramebufferChangePool& workloadChanges) {
    if (setup_.rdram.empty()) {
        return;  // a renderer without guest RAM has nothing to write back into
    }
    workloadChanges_ = &workloadChanges;
    workloadId_ = w.id;
    ram_sync::SharedLocks locks(setup_.framebufferMutex, setup_.renderTargetMutex);
    // Images the game replaced in RAM are forgotten before the pairs look up their records: their
    // pairs start from what RAM holds, not from the GPU's older pixels.
    for (const FramebufferPair& pair : w.framebufferPairs) {
        setup_.framebufferManager->eraseFramebuffers(pair.eraseAddresses);
    }
    std::vector<PairTargets> pairs(w.framebufferPairs.size());
    sizeTargets(w, pairs);

    setup_.textureCache->waitForUploads();
    setup_.textureCache->incrementLock();
    renderer_->copyTextureCacheState(*setup_.textureCache);
    copies_.reset();
    setup_.framebufferManager->resetReinterpretSets();
    uint32_t first = 0;
    for (uint32_t p = 1; p < pairs.size(); p++) {
        if (!copyWithGPU || w.framebufferPairs[p].needsSync) {
            renderBatch(w, pairs, first, p);
            first = p;
        }
    }
    renderBatch(w, pairs, first, uint32_t(pairs.size()));
    // What was just written is the renderer's, not a change the game made.
    setup_.framebufferManager->hashTrackedRAM(setup_.rdram.data());
    if (setup_.displayListFramebuffers != nullptr) {
        setup_.displayListFramebuffers->rememberTrackedRAM(setup_.rdram.data());
    }
    renderer_->advanceFrame();
    setup_.textureCache->decrementLock();
}

void RAMSynchroniser::renderBatch(const Workload& w, std::vector<PairTargets>& pairs, uint32_t first, uint32_t end) {
    changePool_.reset();
    renderer_->resetFramebuffers(setup_.worker, false, w.ditherNoiseStrength,
                                 setup_.renderTargetManager->multisampling());
    buildDraws(w, pairs, first, end);
    {
        CommandWorkerScope scope(setup_.worker);
        renderer_->prepareGPUData(setup_.worker, buffers_);
        renderer_->recordPreamble(setup_.worker, {drawDataUploader_.get(), tileUploader_.get(), recordUploader_.get()},
                                  processPass_.get(), nullptr, buffers_);
        for (uint32_t p = first; p < end; p++) {
            recordPair(w.framebufferPairs[p], p, pairs[p]);
        }
        renderer_->waitForUploaders();
    }
    // In recording order: each image's readbacks are taken from its slots in turn.
    for (uint32_t p = first; p < end; p++) {
        const PairTargets& t = pairs[p];
        const PairFramebuffers& f = t.framebuffers;
        if (!t.drawn) {
            continue;
        }
        if (Framebuffer* fb = f.colourFramebuffer; fb != nullptr) {
            fb->readbackToRDRAM(setup_.rdram.data(), uint32_t(setup_.rdram.size()), f.colourWidth, f.colourRowStart,
                                std::max(f.colourRowStart, std::min(f.colourRowEnd, fb->height)));
        }
        if (Framebuffer* fb = f.depthFramebuffer; fb != nullptr && f.depthWidth != 0) {
            fb->readbackToRDRAM(setup_.rdram.data(), uint32_t(setup_.rdram.size()), f.depthWidth, f.depthRowStart,
                                std::max(f.depthRowStart, std::min(f.depthRowEnd, fb->height)));
        }
    }
}

}  // namespace Prism
