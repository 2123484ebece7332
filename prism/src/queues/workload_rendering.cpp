// One rendered frame of a workload: the frame processors' transforms at the frame's weight, the
// render targets of every framebuffer pair, the draw lists and their recording, and what the
// framebuffers remember of it afterwards.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "prism/queues/workload_queue.h"

namespace Prism {

namespace {

namespace Flag = rhi::RenderBufferFlag;

uint32_t roundedUpRows(int32_t quarterPixels) { return uint32_t(std::max(0, (quarterPixels + 3) / 4)); }

void mergeModified(Framebuffer& framebuffer, const SubpixelRect& extent, std::array<float, 2> scale) {
    framebuffer.modifiedRegion.merge(extent.scaled(scale[0], scale[1]));
}

}  // namespace

// The workload's draw data and the per-draw records beside it, copied before anything of the
// frame: the frame processors and matching later fill some of the same slots with the drawn
// frame's values, and a slot has one upload buffer, so the two must not be in flight together.
void WorkloadQueue::uploadWorkload(uint32_t index) {
    const Workload& w = workloads_[index];
    WorkloadBuffers& buffers = buffers_[index];
    DrawBuffers& slots = buffers.drawBuffers;
    std::vector<RDPTile>& tiles = paddedTiles_[index];
    tiles = w.tileParams;
    tiles.resize(std::max<size_t>(tiles.size(), 1));
    buffers.reset();
    buffers.ensureOutputBuffers(setup_.device, w.worldIndices.size(), 0, false);
    buffers.updateUploadRanges(w);
    buffers.uploadDrawData(w, *setup_.drawDataUploader);
    setup_.tileUploader->submit({wholeUpload(w.renderParams, Flag::STORAGE, slots[DrawSlot::RDPParams]),
                                 wholeUpload(tiles, Flag::STORAGE, slots[DrawSlot::RDPTiles]),
                                 wholeUpload(w.rectPositions, Flag::VERTEX, slots[DrawSlot::RectPositions]),
                                 wholeUpload(w.rectTexcoords, Flag::VERTEX, slots[DrawSlot::RectTexcoords]),
                                 wholeUpload(w.rectColors, Flag::VERTEX, slots[DrawSlot::RectColors])});
    std::lock_guard gpu(gpuMutex_);
    CommandWorkerScope scope(setup_.worker);
    for (BufferUploader* uploader : {setup_.drawDataUploader, setup_.tileUploader}) {
        uploader->recordBarriersBefore(scope.list());
        uploader->recordCopies(scope.list());
        uploader->recordBarriersAfter(scope.list());
        uploader->waitForIdle();
    }
}

bool WorkloadQueue::prepareFramebufferPairTargets(const Workload& w, uint32_t pairIndex, const WorkloadConfiguration& c,
                                                  PairTargets& t) {
    const FramebufferPair& pair = w.framebufferPairs[pairIndex];
    if (pair.drawColorRect.isEmpty()) {
        return false;
    }
    QueueSharedState& shared = *setup_.sharedState;
    std::array<float, 2> scale = c.resolutionScale;
    uint32_t downsample = c.downsampleMultiplier;
    const uint32_t height = roundedUpRows(pair.drawColorRect.lry);
    const uint32_t viHeight = w.viFrameSize[1];
    const float tallFrame = viHeight != 0 ? 1.5f * float(viHeight) : 360.0f;
    if (float(height) >= tallFrame && scale[1] >= 2.0f) {
        scale = {std::max(scale[0] / 2.0f, 1.0f), std::max(scale[1] / 2.0f, 1.0f)};
        downsample = std::max<uint32_t>(downsample / 2, 1);
    }
    const uint32_t width = pair.colorWidth;
    const bool depthOnly = pair.colorIsDepth();
    const uint32_t depthAddress = depthOnly ? pair.colorAddress : pair.depthAddress;
    t.colorFramebuffer =
        depthOnly ? nullptr : &shared.framebufferManager.get(pair.colorAddress, pair.colorSiz, width, height);
    t.depthFramebuffer = pair.usesDepth() ? &shared.framebufferManager.get(depthAddress, 2, width, height) : nullptr;
    t.colorTarget =
        depthOnly ? nullptr
                  : shared.renderTargetManager.get({pair.colorAddress, width, pair.colorSiz, RenderTarget::kColor});
    t.depthTarget = t.depthFramebuffer != nullptr
                        ? shared.renderTargetManager.get({depthAddress, width, 2, RenderTarget::kDepth})
                        : nullptr;
    const ScaledTargetSize size = scaledTargetSize(width, height, scale);
    t.width = size.width;
    t.height = size.height;
    for (const RenderTarget* existing : {t.depthTarget, t.colorTarget}) {
        if (existing != nullptr && !existing->isEmpty()) {
            t.width = std::max(t.width, existing->width);
            t.height = std::max(t.height, existing->height);
        }
    }
    t.scale = scale;
    t.misalignment = float(size.misalignment);
    if (t.depthTarget != nullptr) {
        t.depthTarget->resolutionScale = scale;
    }
    RenderTarget& scaled = t.colorTarget != nullptr ? *t.colorTarget : *t.depthTarget;
    scaled.resolutionScale = scale;
    scaled.downsampleMultiplier = downsample;
    scaled.misalignment = size.misalignment;
    scaled.filterOffset = size.misalignment != 0 ? uint32_t(std::lround(scale[1])) - size.misalignment : 0;
    return true;
}

// The target starts from RAM when the pair says so; else the framebuffer's newest pixels may be in
// its target of the other kind (a colour image drawn as depth, or the reverse), which are copied
// over. Rows not yet in the target come from the workload's copies of guest RAM. True when the
// target received anything but the pair's own draws.
bool WorkloadQueue::bringInRows(uint32_t index, Framebuffer& framebuffer, RenderTarget& target, uint32_t kind,
                                uint32_t fmt, uint32_t copyId, bool startFromRAM) {
    bool received = false;
    if (startFromRAM) {
        framebuffer.resetModifiedRegion();
        if (kind == RenderTarget::kDepth) {
            target.clearDepth(setup_.worker);
        } else {
            target.clearColor(setup_.worker);
        }
        framebuffer.loadedHeight = 0;
    } else if (framebuffer.writtenAsOtherKind(int32_t(kind))) {
        RenderTarget* other = setup_.sharedState->renderTargetManager.get(
            {framebuffer.address, framebuffer.width, framebuffer.siz, uint32_t(framebuffer.renderTargetKind)});
        if (!other->isEmpty()) {
            target.copyRegionFromTarget(setup_.worker, *other, framebuffer.modifiedRegion, *setup_.shaderLibrary);
            framebuffer.resetModifiedRegion();
            received = true;
        }
    }
    if (framebuffer.loadedHeight >= framebuffer.height) {
        return received;
    }
    const uint32_t first = framebuffer.loadedHeight;
    const uint32_t rows = framebuffer.height - first;
    FramebufferChange* change = framebuffer.uploadStoredRAM(
        setup_.worker, rdramCopies_[index], changePool_,
        kind == RenderTarget::kColor ? FramebufferChangePool::kColor : FramebufferChangePool::kDepth, fmt, copyId,
        first, rows, *setup_.shaderLibrary);
    if (change != nullptr) {
        target.copyFromChange(setup_.worker, *change, framebuffer.width, rows, first, *setup_.shaderLibrary);
    }
    framebuffer.loadedHeight = framebuffer.height;
    return true;
}

void WorkloadQueue::performOperations(uint32_t index, uint32_t pairIndex,
                                      const std::vector<FramebufferOperation>& operations) {
    setup_.sharedState->framebufferManager.performOperations(
        setup_.worker, changePools_[index], rdramCopies_[index], *setup_.shaderLibrary, operations,
        setup_.sharedState->renderTargetManager, pairIndex, setup_.textureCache, workloads_[index].id);
}

void WorkloadQueue::processWorkload(const WorkloadConfiguration& c, float weight, float previousWeight,
                                    const FramebufferCandidate& candidate, const FrameTarget& frameTarget,
                                    const MatchResult& matched, bool firstFrame) {
    QueueSharedState& shared = *setup_.sharedState;
    std::lock_guard targets(shared.renderTargetMutex);
    processingTimer_.start();
    const FrameRecord& current = frameRecords_[currentRecord_];
    const FrameRecord& previous = frameRecords_[previousRecord_];
    if (firstFrame) {
        for (uint32_t index : current.workloadIndices) {
            uploadWorkload(index);
        }
    }
    const FrameInterpolationParams params{workloads_, &current, &previous, weight, previousWeight, c.aspectRatioScale};
    processors_.process(params, matched, buffers_);
    shared.framebufferManager.clearTrackedFlags();
    const uint32_t sampleCount = shared.renderTargetManager.multisampling().sampleCount;
    const bool overridden = frameTarget.target != nullptr && candidate.found && sampleCount < 2;
    if (overridden) {
        shared.renderTargetManager.setOverride(candidate.colorKey(), frameTarget.target);
    }
    for (uint32_t index : current.workloadIndices) {
        renderWorkload(index, c, weight, previousWeight, candidate, frameTarget, firstFrame, sampleCount);
    }
    if (overridden) {
        shared.renderTargetManager.removeOverride(candidate.colorKey());
    }
    renderer_->advanceFrame();
    processingTimer_.end();
    processingTimer_.log();
    processingTimer_.clear();
}

void WorkloadQueue::renderWorkload(uint32_t index, const WorkloadConfiguration& c, float weight, float previousWeight,
                                   const FramebufferCandidate& candidate, const FrameTarget& frameTarget,
                                   bool firstFrame, uint32_t sampleCount) {
    QueueSharedState& shared = *setup_.sharedState;
    Workload& w = workloads_[index];
    WorkloadBuffers& buffers = buffers_[index];
    const FrameRecord& previous = frameRecords_[previousRecord_];
    // Every frame runs the vertex pass again over all vertices, at its own transforms.
    buffers.reset();
    processPass_->setup(w, buffers, previousWeight, weight);
    if (previous.matched) {
        worldPass_->setup(w, buffers, previousWeight, weight);
    }

    const auto pairCount = uint32_t(w.framebufferPairs.size());
    const uint32_t lastPair =
        w.breakPairLimit >= 0 ? std::min<uint32_t>(uint32_t(w.breakPairLimit) + 1, pairCount) : pairCount;
    // Images the CPU replaced are forgotten once per workload, before the pairs look up their
    // records: a record erased after that would leave the pair holding a destroyed one. Their
    // pairs make them afresh and start from what RAM holds.
    if (firstFrame) {
        for (uint32_t p = 0; p < lastPair; p++) {
            shared.framebufferManager.eraseFramebuffers(w.framebufferPairs[p].eraseAddresses);
        }
    }
    std::vector<PairTargets> pairs(lastPair);
    std::vector<bool> hasTargets(lastPair, false);
    std::set<RenderTarget*> resized;
    {
        std::lock_guard gpu(gpuMutex_);
        CommandWorkerScope scope(setup_.worker);
        for (uint32_t p = 0; p < lastPair; p++) {
            PairTargets& t = pairs[p];
            if (!prepareFramebufferPairTargets(w, p, c, t)) {
                continue;
            }
            hasTargets[p] = true;
            if (t.colorTarget != nullptr) {
                t.colorFramebuffer->transfer.resetBuffers();
                if (t.colorTarget->resize(setup_.worker, t.width, t.height)) {
                    resized.insert(t.colorTarget);
                    t.colorFramebuffer->loadedHeight = 0;
                }
            }
            if (t.depthTarget == nullptr) {
                if (depthTarget_ == nullptr) {
                    depthTarget_ = std::make_unique<RenderTarget>(0, RenderTarget::kDepth,
                                                                  shared.renderTargetManager.multisampling(),
                                                                  shared.renderTargetManager.highPrecisionColor());
                }
                t.depthTarget = depthTarget_.get();
            } else {
                t.depthFramebuffer->transfer.resetBuffers();
            }
            const uint32_t colorWidth = t.colorTarget != nullptr ? t.colorTarget->width : 0;
            const uint32_t colorHeight = t.colorTarget != nullptr ? t.colorTarget->height : 0;
            if (t.depthTarget->resize(setup_.worker, std::max(t.width, colorWidth), std::max(t.height, colorHeight))) {
                resized.insert(t.depthTarget);
                if (t.depthFramebuffer != nullptr) {
                    t.depthFramebuffer->loadedHeight = 0;
                }
            }
        }
        // The pairs' tile copies get their textures once the targets they copy from have their
        // sizes for this workload.
        for (uint32_t p = 0; p < lastPair; p++) {
            const FramebufferPair& pair = w.framebufferPairs[p];
            for (const auto* operations : {&pair.startOperations, &pair.endOperations}) {
                shared.framebufferManager.prepareOperations(setup_.worker, *operations, c.resolutionScale,
                                                            shared.renderTargetManager, resized);
            }
        }
    }
    for (RenderTarget* target : resized) {
        framebufferCache_->removeTarget(target);
    }

    setup_.textureCache->incrementLock();
    renderer_->copyTextureCacheState(*setup_.textureCache);
    changePool_.reset();
    shared.framebufferManager.resetReinterpretSets();
    renderer_->resetFramebuffers(setup_.worker, ubershadersVisible != 0, w.ditherNoiseStrength,
                                 shared.renderTargetManager.multisampling());

    // Without a break position every draw call of every pair is drawn.
    const uint32_t limit = w.breakDrawCallLimit >= 0 ? uint32_t(w.breakDrawCallLimit) + 1 : UINT32_MAX;
    uint32_t drawnBefore = 0;
    std::vector<uint32_t> recordOfPair(lastPair, 0);
    uint32_t records = 0;
    for (uint32_t p = 0; p < lastPair; p++) {
        const FramebufferPair& pair = w.framebufferPairs[p];
        if (!hasTargets[p]) {
            continue;
        }
        const PairTargets& t = pairs[p];
        const RenderTargetKey colorKey = t.colorTarget != nullptr ? RenderTargetKey{pair.colorAddress, pair.colorWidth,
                                                                                    pair.colorSiz, RenderTarget::kColor}
                                                                  : RenderTargetKey{};
        const RenderTargetKey depthKey{t.depthTarget->address, pair.colorWidth, 2, RenderTarget::kDepth};
        const bool framed = t.colorTarget != nullptr && t.colorTarget == frameTarget.target;
        const uint32_t frameValue = framed ? frameTarget.frameIndex : 0;
        RenderFramebufferEntry& entry =
            framebufferCache_->get({colorKey, depthKey, frameValue}, t.colorTarget, t.depthTarget);
        FramebufferDrawRequest request;
        request.worker = setup_.worker;
        request.binding = &entry;
        request.buffers = &buffers;
        request.shaderCache = setup_.rasterShaderCache;
        request.ubershadersOnly = ubershadersOnly != 0;
        request.draws.workload = &w;
        request.draws.pairIndex = p;
        request.draws.nativeWidth = pair.colorWidth;
        request.draws.targetWidth = t.width;
        request.draws.targetHeight = t.height;
        request.draws.resolutionScale = t.scale;
        request.draws.sourceAspectRatio = c.originalAspect;
        request.draws.targetAspectRatio = c.targetAspect;
        request.draws.extensionFactor = c.extAspectFraction;
        request.draws.horizontalMisalignment = t.misalignment;
        request.draws.postBlendDither = c.ditherPostBlendNoise;
        request.draws.postBlendDitherNegative = c.ditherPostBlendNoiseNegative;
        request.draws.drawCallLimit = drawnBefore >= limit ? 0 : std::min(pair.drawCallCount, limit - drawnBefore);
        drawnBefore += pair.drawCallCount;
        renderer_->buildFramebufferDraws(request);
        recordOfPair[p] = records++;
    }
    std::vector<GPUTile>& gpuTiles = gpuTiles_[index];
    gpuTiles.resize(std::max<size_t>(w.textureTiles.size(), 1));
    renderer_->resolveGPUTiles(w.textureTiles, gpuTiles, shared.framebufferManager, *setup_.textureCache, w.id);
    drawDescriptions_.clear();
    for (const RendererDraw& draw : renderer_->draws()) {
        drawDescriptions_.push_back(draw.renderParams);
    }
    drawDescriptions_.resize(std::max<size_t>(drawDescriptions_.size(), 1));
    DrawBuffers& slots = buffers.drawBuffers;
    setup_.tileUploader->submit({wholeUpload(gpuTiles, Flag::STORAGE, slots[DrawSlot::GPUTiles]),
                                 wholeUpload(drawDescriptions_, Flag::STORAGE, slots[DrawSlot::RenderParams])});

    {
        std::lock_guard gpu(gpuMutex_);
        rhi::RenderCommandList* list = setup_.worker->commandList.get();
        CommandWorkerScope scope(setup_.worker);
        list->resetQueryPool(queryPool_.get(), 0, 2);
        list->writeTimestamp(queryPool_.get(), 0);
        renderer_->prepareGPUData(setup_.worker, buffers);
        processors_.recordUploads(list);
        renderer_->recordPreamble(setup_.worker, {setup_.tileUploader}, processPass_.get(),
                                  previous.matched ? worldPass_.get() : nullptr, buffers);
        for (RenderTarget* target : resized) {
            if (target->kind == RenderTarget::kDepth) {
                target->clearDepth(setup_.worker);
            } else {
                target->clearColor(setup_.worker);
            }
        }
        for (uint32_t p = 0; p < lastPair; p++) {
            const FramebufferPair& pair = w.framebufferPairs[p];
            // What the pair samples of the images drawn before it is copied before it draws.
            performOperations(index, p, pair.startOperations);
            if (!hasTargets[p]) {
                performOperations(index, p, pair.endOperations);
                continue;
            }
            PairTargets& t = pairs[p];
            if (t.colorTarget != nullptr) {
                bringInRows(index, *t.colorFramebuffer, *t.colorTarget, RenderTarget::kColor, pair.colorFmt, p,
                            pair.startFromRAM);
            }
            bool depthReceived = false;
            if (t.depthFramebuffer != nullptr) {
                const bool depthFromRAM = t.colorFramebuffer != nullptr ? pair.startDepthFromRAM : pair.startFromRAM;
                depthReceived = bringInRows(index, *t.depthFramebuffer, *t.depthTarget, RenderTarget::kDepth,
                                            kDepthImageFmt, p, depthFromRAM);
            }
            renderer_->recordFramebufferDraws(setup_.worker, recordOfPair[p]);
            std::vector<rhi::RenderTextureBarrier> toRead;
            for (const RenderTarget* target : {t.colorTarget, t.depthTarget}) {
                if (target != nullptr && target->texture != nullptr) {
                    toRead.push_back({target->texture.get(), rhi::RenderTextureLayout::SHADER_READ});
                }
            }
            list->barriers(rhi::RenderBarrierStage::GRAPHICS, nullptr, 0, toRead.data(), uint32_t(toRead.size()));
            if (sampleCount >= 2 && frameTarget.target != nullptr && candidate.found && t.colorTarget != nullptr &&
                pair.colorAddress == candidate.address) {
                frameTarget.target->resize(setup_.worker, t.colorTarget->width, t.colorTarget->height);
                frameTarget.target->resolveFrom(setup_.worker, *t.colorTarget, *setup_.shaderLibrary);
            }
            const uint64_t timestamp = shared.framebufferManager.nextWriteTimestamp();
            if (t.colorFramebuffer != nullptr) {
                mergeModified(*t.colorFramebuffer, pair.drawColorRect, t.scale);
                t.colorFramebuffer->renderTargetKind = RenderTarget::kColor;
                t.colorFramebuffer->fmt = pair.colorFmt;
                t.colorFramebuffer->writeTimestamp = timestamp;
            }
            // What a depth-only pair draws through the colour image is what it writes to depth.
            const SubpixelRect& depthExtent = pair.colorIsDepth() ? pair.drawColorRect : pair.drawDepthRect;
            const bool depthWritten = pair.depthWrite || pair.colorIsDepth() || depthReceived;
            if (t.depthFramebuffer != nullptr && !depthExtent.isEmpty() && depthWritten) {
                mergeModified(*t.depthFramebuffer, depthExtent, t.scale);
                t.depthFramebuffer->renderTargetKind = RenderTarget::kDepth;
                t.depthFramebuffer->fmt = kDepthImageFmt;
                t.depthFramebuffer->writeTimestamp = timestamp;
            }
            performOperations(index, p, pair.endOperations);
        }
        list->writeTimestamp(queryPool_.get(), 1);
        renderer_->waitForUploaders();
    }
    queryPool_->queryResults();
    const uint64_t* times = queryPool_->getResults();
    gpuTimer_.push(double(times[1] - times[0]) / 1000000.0);
    setup_.textureCache->decrementLock();
}

}  // namespace Prism
