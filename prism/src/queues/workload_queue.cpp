#include "prism/queues/workload_queue.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "prism/application/thread_utilities.h"

namespace Prism {

namespace {

constexpr uint32_t kRingSize = WorkloadQueue::kWorkloadCount;

uint32_t nextIndex(uint32_t index) { return (index + 1) % kRingSize; }

// The present thread has begun showing the record's generated frames and not finished: it is
// drawing one, or has shown some of them.
bool presentIsShowing(const PresentProgress& progress) {
    return progress.showing != 0 || (progress.presented > 0 && progress.presented < progress.generated);
}

uint64_t steadyMicroseconds() {
    return uint64_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

}  // namespace

WorkloadQueue::WorkloadQueue()
    : rdramCopies_{RDRAMCopyStore(uint32_t(kGuestRamWindow)), RDRAMCopyStore(uint32_t(kGuestRamWindow)),
                   RDRAMCopyStore(uint32_t(kGuestRamWindow)), RDRAMCopyStore(uint32_t(kGuestRamWindow))} {
    for (uint32_t i = 0; i < kRingSize; i++) {
        workloads_[i].reset(0);
        buffers_[i].reset();
    }
}

void WorkloadQueue::resetFramebufferResources(uint32_t index) {
    rdramCopies_[index].reset();
    changePools_[index].reset();
}

WorkloadQueue::~WorkloadQueue() { stop(); }

void WorkloadQueue::stop() {
    {
        std::scoped_lock lock(cursorMutex_, idleMutex_);
        running = 0;
    }
    cursorCondition_.notify_all();
    idleCondition_.notify_all();
    // The workload thread may be waiting for the present thread's progress; every such wait also
    // ends when the queue stops.
    if (setup_.sharedState != nullptr) {
        { std::lock_guard lock(setup_.sharedState->progressMutex); }
        setup_.sharedState->progressCondition.notify_all();
    }
    if (workloadThread_.joinable()) {
        workloadThread_.join();
    }
    if (idleThread_.joinable()) {
        idleThread_.join();
    }
    { std::lock_guard lock(processedMutex_); }
    processedCondition_.notify_all();
}

void WorkloadQueue::setup(const Setup& setup) {
    setup_ = setup;
    rhi::RenderDevice* device = setup_.device;
    processPass_ = std::make_unique<RendererDescriptorSets>(device);
    worldPass_ = std::make_unique<RSPWorldPass>(device);
    renderer_ = std::make_unique<FramebufferRenderer>(setup_.worker, setup_.shaderLibrary);
    framebufferCache_ = std::make_unique<RenderFramebufferCache>(device);
    queryPool_ = device->createQueryPool(2);
    processors_.setup(device);
    running = 1;
    workloadThread_ = std::thread([this] { runWorkloads(); });
    idleThread_ = std::thread([this] { runIdleWork(); });
}

uint64_t WorkloadQueue::now() const { return setup_.clock ? setup_.clock() : steadyMicroseconds(); }

void WorkloadQueue::advanceToNextWorkload() {
    std::unique_lock lock(cursorMutex_);
    const uint32_t next = nextIndex(writeCursor_);
    cursorCondition_.wait(lock, [&] { return next != doneCursor_ || running == 0; });
    writeCursor_ = next;
    lock.unlock();
    cursorCondition_.notify_all();
}

uint32_t WorkloadQueue::previousWorkloadIndex() const {
    std::lock_guard lock(cursorMutex_);
    return writeCursor_ == 0 ? kRingSize - 1 : writeCursor_ - 1;
}

void WorkloadQueue::repeatPreviousWorkload() {
    {
        std::lock_guard lock(cursorMutex_);
        processCursor_ = writeCursor_ == 0 ? kRingSize - 1 : writeCursor_ - 1;
        // The done cursor keeps the slot before the one processed, which its frame is matched
        // with: a repeat is matched with the workload before it again, so that slot is kept until
        // the repeat is done.
        doneCursor_ = (doneCursor_ + kRingSize - 1) % kRingSize;
    }
    cursorCondition_.notify_all();
}

void WorkloadQueue::waitForWorkloadId(uint64_t id) {
    std::unique_lock lock(processedMutex_);
    processedCondition_.wait(lock, [&] { return processedWorkloadId_ >= id || running == 0; });
}

void WorkloadQueue::waitForCurrentWorkload() { std::lock_guard lock(processingMutex_); }

void WorkloadQueue::resetForMultisampling() {
    framebufferCache_ = std::make_unique<RenderFramebufferCache>(setup_.device);
    depthTarget_.reset();
    renderer_->releaseDummyTargets();
}

uint32_t WorkloadQueue::writeCursor() const {
    std::lock_guard lock(cursorMutex_);
    return writeCursor_;
}

uint64_t WorkloadQueue::processedWorkloadId() const {
    std::lock_guard lock(processedMutex_);
    return processedWorkloadId_;
}

WorkloadReport WorkloadQueue::lastReport() const {
    std::lock_guard lock(processedMutex_);
    return lastReport_;
}

void WorkloadQueue::runWorkloads() {
    setCurrentThreadName("Prism Workload");
    while (running != 0) {
        uint32_t index = 0;
        {
            std::unique_lock lock(cursorMutex_);
            cursorCondition_.wait(lock, [&] { return processCursor_ != writeCursor_ || running == 0; });
            if (running == 0) {
                break;
            }
            index = processCursor_;
            processCursor_ = nextIndex(index);
        }
        std::lock_guard processing(processingMutex_);
        if (setup_.waitForPresentId) {
            setup_.waitForPresentId(workloads_[index].presentId);
        }
        if (running == 0) {
            break;
        }
        processNextWorkload(index);
    }
}

// Dispatches that keep a GPU from lowering its clocks between frames; skipped while frames are
// rendered, which keep it busy anyway.
void WorkloadQueue::runIdleWork() {
    setCurrentThreadName("Prism Idle");
    while (running != 0) {
        {
            std::unique_lock lock(idleMutex_);
            idleCondition_.wait(lock, [&] { return idleWorkActive_ != 0 || running == 0; });
        }
        if (running == 0) {
            break;
        }
        if (std::unique_lock gpu(gpuMutex_, std::try_to_lock); gpu.owns_lock()) {
            const PipelineAndLayout& idle = setup_.shaderLibrary->idleWork;
            CommandWorkerScope scope(setup_.worker);
            scope.list()->setPipeline(idle.pipeline.get());
            scope.list()->setComputePipelineLayout(idle.layout.get());
            scope.list()->dispatch(1, 1, 1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

WorkloadConfiguration WorkloadQueue::takeWorkloadConfiguration(const Workload& workload) {
    QueueSharedState& shared = *setup_.sharedState;
    WorkloadConfiguration c;
    bool discard = false;
    {
        std::lock_guard configuration(shared.configurationMutex);
        discard = shared.discardFramebuffers || shared.swapChainSizeChanged;
        shared.discardFramebuffers = false;
        shared.swapChainSizeChanged = false;
        c = makeWorkloadConfiguration(shared.userConfig, shared.emulatorConfig,
                                      {shared.swapChainWidth, shared.swapChainHeight, shared.swapChainRate},
                                      workload.viFrameSize);
        shared.resolutionScale = c.resolutionScale;
        shared.targetRate = c.targetRate;
        if (shared.userConfigChanged) {
            {
                std::lock_guard idle(idleMutex_);
                idleWorkActive_ = shared.userConfig.idleWorkActive ? 1 : 0;
            }
            idleCondition_.notify_all();
        }
    }
    // Outside the configuration lock, which the present thread takes before every entry: waiting
    // for it while holding that lock would wait forever.
    if (discard) {
        discardFramebuffers();
    }
    return c;
}

// A record the present thread is in the middle of showing is finished first. One it has not begun
// is not waited for: nothing may ever show it (the next entry may be waiting for this very
// workload), and its frames are dropped with their targets.
void WorkloadQueue::discardFramebuffers() {
    QueueSharedState& shared = *setup_.sharedState;
    {
        std::unique_lock progress(shared.progressMutex);
        const PresentProgress& selected = shared.presentProgress[shared.presentProgressIndex];
        shared.progressCondition.wait(progress, [&] { return !presentIsShowing(selected) || running == 0; });
    }
    // The present thread looks framebuffers up, and draws their own targets, under the
    // render-target lock.
    std::scoped_lock targets(shared.renderTargetMutex, shared.framebufferMutex);
    framebufferCache_ = std::make_unique<RenderFramebufferCache>(setup_.device);
    depthTarget_.reset();
    shared.renderTargetManager.destroyTargets();
    shared.framebufferManager = FramebufferManager{};
    shared.interpolatedTargets.clear();
}

void WorkloadQueue::findSceneCandidate(const Workload& workload, FramebufferCandidate& candidate) {
    QueueSharedState& shared = *setup_.sharedState;
    std::lock_guard framebuffers(shared.framebufferMutex);
    shared.sceneAddresses.clear();
    shared.sceneAddressSet.clear();
    for (auto pair = workload.framebufferPairs.rbegin(); pair != workload.framebufferPairs.rend(); ++pair) {
        if (pair->drawColorRect.isEmpty() || !shared.sceneAddressSet.insert(pair->colorAddress).second ||
            !pair->isSceneCandidate()) {
            continue;
        }
        shared.sceneAddresses.push_back(pair->colorAddress);
        if (!candidate.found) {
            const Framebuffer* framebuffer = shared.framebufferManager.find(pair->colorAddress);
            if (framebuffer != nullptr && framebuffer->displayed) {
                candidate = {pair->colorAddress, pair->colorWidth, pair->colorSiz, true};
            }
        }
    }
}

void WorkloadQueue::waitForPresented(const PresentProgress& progress, uint32_t count) {
    QueueSharedState& shared = *setup_.sharedState;
    std::unique_lock lock(shared.progressMutex);
    shared.progressCondition.wait(lock, [&] { return progress.presented >= count || running == 0; });
}

void WorkloadQueue::processNextWorkload(uint32_t index) {
    QueueSharedState& shared = *setup_.sharedState;
    Workload& w = workloads_[index];
    const uint64_t started = now();
    workloadTimer_.start();
    const WorkloadConfiguration c = takeWorkloadConfiguration(w);

    const FrameRecord& current = frameRecords_[currentRecord_];
    if (!(w.paused && !current.workloadIndices.empty() && current.workloadIndices[0] == index)) {
        previousRecord_ = currentRecord_;
        currentRecord_ = 1 - currentRecord_;
    }
    const uint32_t indices[] = {index};
    frameRecords_[currentRecord_].set(workloads_, indices);

    FramebufferCandidate candidate;
    findSceneCandidate(w, candidate);

    const uint32_t T = c.targetRate;
    const uint32_t S = w.frameRate;
    // Matching rewrites the workload's velocities and texture-coordinate deltas before its draw
    // data goes up with its first frame, so they need no upload of their own.
    MatchResult matched;
    bool possible = false;
    if (T != 0) {
        matchingTimer_.start();
        matched = frameRecords_[currentRecord_].matchWith(workloads_, frameRecords_[previousRecord_]);
        matchingTimer_.end();
        matchingTimer_.log();
        matchingTimer_.clear();
        possible = !w.paused && candidate.found;
    }
    const FramePacing::Plan plan = pacing_.plan(T, S, possible);
    const uint32_t frames = plan.frames;

    uint32_t sampleCount = 1;
    PresentProgress* progress = nullptr;
    PresentProgress* previousProgress = nullptr;
    {
        // The present thread reads it with the rest of the configuration it paces by.
        std::lock_guard configuration(shared.configurationMutex);
        shared.sourceRate = S;
    }
    {
        std::unique_lock lock(shared.progressMutex);
        if (w.presentId != lastPresentId_) {
            shared.presentProgressIndex = 1 - shared.presentProgressIndex;
            lastPresentId_ = w.presentId;
        } else if (plan.interpolate) {
            const PresentProgress& selected = shared.presentProgress[shared.presentProgressIndex];
            shared.progressCondition.wait(lock, [&] { return !presentIsShowing(selected) || running == 0; });
        }
        progress = &shared.presentProgress[shared.presentProgressIndex];
        previousProgress = &shared.presentProgress[1 - shared.presentProgressIndex];
        // A frame the present thread is drawing stays marked. Without interpolation nothing is
        // generated into the record, which says so at once: a present thread that took it up for
        // the workload before (the same picture, repeated) would otherwise wait for frames that
        // never come.
        progress->presented = 0;
        progress->generated = 0;
        progress->total = frames;
        progress->stopped = plan.interpolate ? 0 : 1;
    }
    shared.progressCondition.notify_all();
    {
        std::lock_guard framebuffers(shared.framebufferMutex);
        sampleCount = shared.renderTargetManager.multisampling().sampleCount;
        const size_t needed = plan.interpolate && sampleCount >= 2 ? frames : frames - 1;
        while (shared.interpolatedTargets.size() < needed) {
            shared.interpolatedTargets.push_back(std::make_unique<RenderTarget>(
                0, RenderTarget::kColor, Multisampling{}, shared.renderTargetManager.highPrecisionColor()));
        }
    }

    const int64_t budget = S != 0 ? int64_t(1000000 / S) : 0;
    const int64_t remaining = budget - int64_t(now() - started);
    const int64_t perFrame = frames != 0 ? remaining / int64_t(frames) : 0;
    const uint64_t loopStart = now();
    uint64_t renderedTime = 0;
    uint32_t rendered = 0;
    uint32_t interpolatedFrame = 0;
    bool skipped = false;
    bool stopped = false;
    for (uint32_t i = 0; i < frames && !stopped && running != 0; i++) {
        const int64_t sinceStart = int64_t(now() - loopStart);
        if (i > 0 && budget > 0) {
            const int64_t average = rendered != 0 ? int64_t(renderedTime / rendered) : 0;
            if (sinceStart > int64_t(i) * perFrame || average + sinceStart > remaining) {
                pacing_.giveUp(1);
                skipped = true;
                continue;
            }
        }
        FramePacing::Weights weights;
        if (plan.interpolate) {
            weights = pacing_.nextFrame();
        } else if (w.paused) {
            weights = {1.0f - w.repeatWeight, w.repeatWeight};
        }
        FrameTarget target;
        const bool ownTarget = plan.interpolate && (sampleCount >= 2 || i > 0);
        if (ownTarget) {
            const uint32_t j = interpolatedFrame++;
            uint32_t generatedBefore = 0;
            {
                std::lock_guard lock(shared.progressMutex);
                generatedBefore = previousProgress->generated;
            }
            // The previous record may still be on screen from this target: it held that record's
            // frame j + 1 (frame 0 was the framebuffer's own target), or its frame j with
            // multisampling, where every frame has a target of its own. The present thread counts
            // a frame as presented once it has drawn it. A workload for the same screen update as
            // the one before waits too: that one may have used fewer targets, and so waited for
            // fewer of the previous record's frames, than this one renders.
            if (generatedBefore > j) {
                waitForPresented(*previousProgress, j + (sampleCount >= 2 ? 1 : 2));
            }
            std::lock_guard framebuffers(shared.framebufferMutex);
            target = {shared.interpolatedTargets[j].get(), i};
        }
        const uint64_t frameStart = now();
        processWorkload(c, weights.current, weights.previous, candidate, target, matched, i == 0);
        renderedTime += now() - frameStart;
        rendered += 1;
        if (i == 0) {
            std::lock_guard lock(processedMutex_);
            processedWorkloadId_ = w.workloadId;
        }
        processedCondition_.notify_all();
        if (ownTarget) {
            bool newerWaiting = false;
            {
                std::lock_guard lock(cursorMutex_);
                newerWaiting = writeCursor_ != processCursor_;
            }
            {
                std::lock_guard lock(shared.progressMutex);
                stopped = i + 1 < frames && newerWaiting;
                progress->stopped = stopped ? 1 : 0;
                progress->generated += 1;
            }
            if (stopped) {
                pacing_.giveUp(frames - i - 1);
            }
            shared.progressCondition.notify_all();
        }
    }
    if ((skipped || running == 0) && !stopped) {
        {
            std::lock_guard lock(shared.progressMutex);
            progress->stopped = 1;
        }
        shared.progressCondition.notify_all();
    }
    {
        std::lock_guard configuration(shared.configurationMutex);
        if (shared.userConfigChanged) {
            shared.userConfigApplied = true;
            shared.userConfigChanged = false;
        }
    }
    {
        std::lock_guard lock(processedMutex_);
        processedWorkloadId_ = std::max(processedWorkloadId_, w.workloadId);
        lastReport_ = {w.workloadId, frames, rendered, plan.interpolate, plan.deltaTime};
    }
    processedCondition_.notify_all();
    {
        std::lock_guard lock(cursorMutex_);
        doneCursor_ = nextIndex(doneCursor_);
    }
    cursorCondition_.notify_all();
    workloadTimer_.end();
    workloadTimer_.log();
    workloadTimer_.clear();
}

}  // namespace Prism
