#include "prism/queues/present_queue.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <set>

#include "prism/application/application_window.h"
#include "prism/application/queue_shared_state.h"
#include "prism/application/thread_utilities.h"
#include "prism/inspector/inspector.h"
#include "prism/queues/present_decisions.h"
#include "prism/queues/vi_renderer.h"

namespace Prism {

namespace {

std::atomic<ExternalFrameRateCallback> externalFrameRateCallback{nullptr};

constexpr uint32_t kUnknownRate = 0xFFFFFFFFu;
constexpr uint32_t kSkipBuffering = 1;

}  // namespace

struct PresentQueue::PresentConfiguration {
    std::array<float, 2> resolutionScale = {1.0f, 1.0f};
    uint32_t presentationMode = 0;
    bool removeBorders = false;
    UserConfiguration::Filtering filtering = UserConfiguration::Filtering::AntiAliasedPixelScaling;
    uint32_t sourceRate = 0;
    uint32_t targetRate = 0;
    uint32_t sampleCount = 1;
};

namespace {

// The RDRAM copy of a screen update in the console's byte order; bytes the copy does not hold
// (an image that does not start on a word) stay zero.
std::vector<uint8_t> consoleOrderImage(const std::vector<uint8_t>& ramCopy, uint32_t address) {
    std::vector<uint8_t> image(ramCopy.size(), 0);
    for (size_t i = 0; i < image.size(); ++i) {
        const uint64_t host = ((uint64_t(address) + i) ^ 3u) - address;
        if (host < ramCopy.size()) {
            image[i] = ramCopy[host];
        }
    }
    return image;
}

}  // namespace

void setExternalFrameRateCallback(ExternalFrameRateCallback callback) { externalFrameRateCallback.store(callback); }

ExternalFrameRateCallback getExternalFrameRateCallback() { return externalFrameRateCallback.load(); }

PresentQueue::PresentQueue() = default;

PresentQueue::~PresentQueue() {
    stop();
    setInspector(nullptr);
}

void PresentQueue::setInspector(std::unique_ptr<Inspector> inspector) {
    std::lock_guard lock(inspectorMutex_);
    inspector_ = std::move(inspector);
}

void PresentQueue::stop() {
    {
        std::lock_guard lock(cursorMutex_);
        running_.store(false);
    }
    cursorCondition_.notify_all();
    // The present thread may be waiting for frames of the workload thread; every such wait also
    // ends when the queue stops.
    if (setup_.sharedState != nullptr) {
        { std::lock_guard lock(setup_.sharedState->progressMutex); }
        setup_.sharedState->progressCondition.notify_all();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    { std::lock_guard lock(presentedMutex_); }
    presentedCondition_.notify_all();
}

void PresentQueue::setup(const Setup& setup) {
    setup_ = setup;
    viRenderer_ = std::make_unique<VIRenderer>();
    running_.store(true);
    thread_ = std::thread(&PresentQueue::threadLoop, this);
}

void PresentQueue::advanceToNextPresent() {
    std::unique_lock lock(cursorMutex_);
    const uint32_t next = (writeCursor_ + 1) % kEntries;
    // Blocks instead of spinning: the present thread signals every entry it finishes.
    cursorCondition_.wait(lock, [&] { return next != doneCursor_ || !running_.load(); });
    writeCursor_ = next;
    lock.unlock();
    cursorCondition_.notify_all();
}

uint32_t PresentQueue::previousPresentIndex() const { return writeCursor_ == 0 ? kEntries - 1 : writeCursor_ - 1; }

void PresentQueue::repeatPreviousPresent() {
    {
        std::lock_guard entryLock(presentMutex_);
        std::lock_guard lock(cursorMutex_);
        presents_[previousPresentIndex()].repeat = true;
        processCursor_ = previousPresentIndex();
        // The entry is queued again, so its slot is not done until it has been shown again;
        // otherwise three more screen updates would wrap the write cursor onto it and the ring
        // would look empty with four entries in it.
        doneCursor_ = (doneCursor_ + kEntries - 1) % kEntries;
    }
    cursorCondition_.notify_all();
}

void PresentQueue::waitForPresentId(uint64_t id) {
    std::unique_lock lock(presentedMutex_);
    presentedCondition_.wait(lock, [&] { return presentedId_ >= id || !running_.load(); });
}

void PresentQueue::waitForCurrentPresent() { std::lock_guard lock(presentMutex_); }

void PresentQueue::notifyPresentId(const PresentEntry& entry) {
    {
        std::lock_guard lock(presentedMutex_);
        presentedId_ = entry.presentId;
    }
    presentedCondition_.notify_all();
}

uint64_t PresentQueue::presentedId() {
    std::lock_guard lock(presentedMutex_);
    return presentedId_;
}

VIHistory PresentQueue::viHistory() {
    std::lock_guard lock(presentMutex_);
    return viHistory_;
}

void PresentQueue::threadLoop() {
    setCurrentThreadName("Prism Present");
    rhi::RenderSwapChain* swapChain = setup_.swapChain;
    bool displayTiming = false;
    if (setup_.device != nullptr) {
        acquireSemaphore_ = setup_.device->createCommandSemaphore();
        const rhi::RenderDeviceCapabilities& capabilities = setup_.device->getCapabilities();
        presentWait_ = capabilities.presentWait;
        displayTiming = capabilities.displayTiming;
    }
    if (swapChain != nullptr) {
        growReleaseSemaphores();
    }
    uint32_t lastSwapChainRate = kUnknownRate;
    swapChainOk_ = swapChain != nullptr && !swapChain->needsResize();
    while (running_.load()) {
        uint32_t index = 0;
        bool moreQueued = false;
        {
            std::unique_lock lock(cursorMutex_);
            cursorCondition_.wait(lock, [&] { return processCursor_ != writeCursor_ || !running_.load(); });
            if (!running_.load()) {
                break;
            }
            index = processCursor_;
            processCursor_ = (processCursor_ + 1) % kEntries;
            moreQueued = writeCursor_ != processCursor_;
        }
        std::lock_guard presentLock(presentMutex_);
        PresentEntry& entry = presents_[index];
        updateVsync();
        if (swapChain != nullptr) {
            keepSwapChainCurrent(lastSwapChainRate, displayTiming);
        }
        const bool show = !moreQueued && swapChainOk_ && !swapChain->isEmpty();
        if (setup_.waitForWorkloadId) {
            setup_.waitForWorkloadId(entry.workloadId);
        }
        if (running_.load()) {
            if (show) {
                present(entry);
            } else {
                skip(entry);
            }
        }
        if (!entry.repeat && !entry.operations.empty()) {
            std::lock_guard lock(changeMutex_);
            operationsChangePool_.release(entry.operations.front().changeId);
            entry.operations.clear();
        }
        {
            std::lock_guard lock(cursorMutex_);
            doneCursor_ = (doneCursor_ + 1) % kEntries;
        }
        cursorCondition_.notify_all();
    }
    releasePendingAcquisition();
}

void PresentQueue::updateVsync() {
    const ExternalFrameRateCallback callback = getExternalFrameRateCallback();
    const uint32_t rateLimit = callback != nullptr ? callback() : 0;
    if (setup_.swapChain == nullptr) {
        return;
    }
    QueueSharedState& shared = *setup_.sharedState;
    bool vsync = true;
    {
        std::lock_guard lock(shared.configurationMutex);
        const UserConfiguration& user = shared.userConfig;
        vsync = presentVsyncEnabled(rateLimit, shared.swapChainRate,
                                    user.refreshRate == UserConfiguration::RefreshRate::Manual,
                                    uint32_t(std::max(user.refreshRateTarget, 0)));
    }
    setup_.swapChain->setVsyncEnabled(vsync);
}

void PresentQueue::keepSwapChainCurrent(uint32_t& lastSwapChainRate, bool displayTiming) {
    rhi::RenderSwapChain* swapChain = setup_.swapChain;
    QueueSharedState& shared = *setup_.sharedState;
    ApplicationWindow* window = setup_.appWindow;
    // The window's state comes from atomics its event thread publishes: nothing here asks SDL.
    bool measure = false;
    if (!swapChain->needsResize() && swapChainOk_) {
        measure = window != nullptr && window->detectWindowMoved();
    } else {
        if (setup_.worker != nullptr) {
            // Nothing may still draw into the swap chain's textures while they are remade.
            setup_.worker->commandList->begin();
            setup_.worker->commandList->end();
            setup_.worker->execute();
            setup_.worker->wait();
        }
        swapFramebuffers_.clear();
        swapChainOk_ = swapChain->resize();
        if (swapChainOk_) {
            shared.setSwapChainSize(swapChain->getWidth(), swapChain->getHeight());
            growReleaseSemaphores();
        }
        measure = true;
    }
    if (measure && window != nullptr) {
        window->detectRefreshRate();
        shared.setSwapChainRate(std::min(window->refreshRate(), lastSwapChainRate));
    }
    if (displayTiming && swapChainOk_) {
        uint32_t rate = swapChain->getRefreshRate();
        if (rate == 0) {
            rate = kUnknownRate;
        }
        if (rate != lastSwapChainRate) {
            const uint32_t windowRate = window != nullptr ? window->refreshRate() : kUnknownRate;
            shared.setSwapChainRate(std::min(rate, windowRate));
            lastSwapChainRate = rate;
        }
    }
}

void PresentQueue::growReleaseSemaphores() {
    if (setup_.device == nullptr) {
        return;
    }
    while (releaseSemaphores_.size() < setup_.swapChain->getTextureCount()) {
        releaseSemaphores_.push_back(setup_.device->createCommandSemaphore());
    }
}

void PresentQueue::skip(const PresentEntry& entry) {
    QueueSharedState& shared = *setup_.sharedState;
    {
        std::lock_guard lock(shared.progressMutex);
        PresentProgress& progress = shared.presentProgress[shared.presentProgressIndex];
        progress.presented = progress.total;
    }
    shared.progressCondition.notify_all();
    notifyPresentId(entry);
}

void PresentQueue::releasePendingAcquisition() {
    rhi::RenderSwapChain* swapChain = setup_.swapChain;
    CommandWorker* worker = setup_.worker;
    uint32_t textureIndex = 0;
    if (swapChain == nullptr || worker == nullptr || swapChain->isEmpty() ||
        !swapChain->acquireTexture(acquireSemaphore_.get(), &textureIndex)) {
        return;
    }
    rhi::RenderCommandList* list = worker->commandList.get();
    list->begin();
    const rhi::RenderTextureBarrier barrier{swapChain->getTexture(textureIndex), rhi::RenderTextureLayout::COLOR_WRITE};
    list->barriers(rhi::RenderBarrierStage::GRAPHICS, nullptr, 0, &barrier, 1);
    list->end();
    const rhi::RenderCommandList* lists[] = {list};
    rhi::RenderCommandSemaphore* waits[] = {acquireSemaphore_.get()};
    worker->commandQueue->executeCommandLists(lists, 1, waits, 1, nullptr, 0, worker->commandFence.get());
    worker->wait();
}

void PresentQueue::present(PresentEntry& entry) {
    QueueSharedState& shared = *setup_.sharedState;
    CommandWorker* worker = setup_.worker;
    const ShaderLibrary& library = *setup_.shaderLibrary;
    PresentConfiguration configuration;
    {
        std::lock_guard lock(shared.configurationMutex);
        configuration.resolutionScale = shared.resolutionScale;
        configuration.presentationMode = shared.enhancementConfig.presentationMode;
        configuration.removeBorders = shared.enhancementConfig.removeBorders;
        configuration.filtering = shared.userConfig.filtering;
        configuration.sourceRate = shared.sourceRate;
        configuration.targetRate = shared.targetRate;
        configuration.sampleCount = shared.renderTargetManager.multisampling().sampleCount;
    }
    uint32_t frames = 1;
    PresentProgress* progress = nullptr;
    {
        std::lock_guard lock(shared.progressMutex);
        progress = &shared.presentProgress[shared.presentProgressIndex];
    }

    // The framebuffer records and their targets are the workload thread's too: every lookup, and
    // the first frame when it comes from a framebuffer's own target, happen under the
    // render-target lock, which the workload thread holds while it renders and discards.
    std::unique_lock targetLock(shared.renderTargetMutex);
    if (!entry.operations.empty()) {
        std::lock_guard changeLock(changeMutex_);
        std::set<RenderTarget*> resized;
        shared.framebufferManager.prepareOperations(worker, entry.operations, configuration.resolutionScale,
                                                    shared.renderTargetManager, resized);
        const RDRAMCopyStore noCopies(0);
        CommandWorkerScope scope(worker);
        shared.framebufferManager.performOperations(worker, operationsChangePool_, noCopies, library, entry.operations,
                                                    shared.renderTargetManager, 0);
    }

    RenderTarget* image = nullptr;
    if (entry.vi.visible()) {
        Framebuffer* viFramebuffer =
            showRAMImage_.load() ? nullptr : shared.framebufferManager.find(entry.vi.fbAddress());
        Framebuffer* chosen = viFramebuffer;
        if (entry.hasExplicitAddress) {
            if (Framebuffer* named = shared.framebufferManager.find(entry.explicitAddress)) {
                chosen = named;
            }
        }
        if (viFramebuffer == nullptr) {
            image = uploadRAMImage(entry);
        } else {
            const bool historyMayPick = !entry.hasExplicitAddress && entry.operations.empty() &&
                                        configuration.presentationMode == kSkipBuffering;
            Framebuffer* selected = nullptr;
            {
                std::lock_guard lock(shared.framebufferMutex);
                selected = selectSceneFramebuffer(shared.framebufferManager, shared.sceneAddresses, chosen,
                                                  historyMayPick, entry.vi, viHistory_);
            }
            if (selected->displayed && entry.operations.empty()) {
                std::lock_guard lock(shared.progressMutex);
                frames = std::max(progress->total, 1u);
            }
            image = framebufferTarget(*selected);
        }
        recordShownVI(viHistory_, entry);
    }

    rhi::RenderSwapChain* swapChain = setup_.swapChain;
    if (swapFramebuffers_.empty()) {
        for (uint32_t i = 0; i < swapChain->getTextureCount(); ++i) {
            const rhi::RenderTexture* texture = swapChain->getTexture(i);
            rhi::RenderFramebufferDesc desc;
            desc.colorAttachments = &texture;
            desc.colorAttachmentsCount = 1;
            swapFramebuffers_.push_back(setup_.device->createFramebuffer(desc));
        }
    }

    for (uint32_t i = 0; i < frames; ++i) {
        uint32_t publish = 0;
        RenderTarget* frameImage = image;
        bool interpolated = false;
        if (frames == 1) {
            std::lock_guard lock(shared.progressMutex);
            publish = progress->total;
        } else {
            const int64_t waitIndex = configuration.sampleCount >= 2 ? int64_t(i) : int64_t(i) - 1;
            if (waitIndex >= 0) {
                // The workload thread renders the interpolated frames under the render-target lock.
                if (targetLock.owns_lock()) {
                    targetLock.unlock();
                }
                const auto j = uint32_t(waitIndex);
                {
                    std::unique_lock lock(shared.progressMutex);
                    shared.progressCondition.wait(lock, [&] {
                        // A record started afresh under this wait can be stopped below j.
                        return progress->generated > j || progress->stopped != 0 || !running_.load();
                    });
                    if (progress->generated <= j) {
                        frames = std::min(i + 1, progress->generated);
                        publish = progress->total;
                    } else {
                        publish = progress->presented + 1;
                    }
                    interpolated = i < frames;
                    progress->showing = interpolated ? 1 : 0;
                }
                frameImage = nullptr;
                if (interpolated) {
                    std::lock_guard lock(shared.framebufferMutex);
                    if (j < shared.interpolatedTargets.size() && !shared.interpolatedTargets[j]->isEmpty()) {
                        frameImage = shared.interpolatedTargets[j].get();
                    }
                }
            } else {
                std::lock_guard lock(shared.progressMutex);
                publish = progress->presented + 1;
            }
        }
        bool drawn = false;
        uint32_t textureIndex = 0;
        if (i < frames && swapChainOk_) {
            drawn = drawFrame(entry, frameImage, configuration, textureIndex);
        }
        if (targetLock.owns_lock()) {
            targetLock.unlock();
        }
        if (publish != 0 || interpolated) {
            {
                std::lock_guard lock(shared.progressMutex);
                if (publish != 0) {
                    progress->presented = publish;
                }
                progress->showing = 0;
            }
            shared.progressCondition.notify_all();
        }
        if (i == 0) {
            notifyPresentId(entry);
        }
        if (drawn && swapChainOk_) {
            presentFrame(configuration, textureIndex);
        }
    }
}

RenderTarget* PresentQueue::uploadRAMImage(const PresentEntry& entry) {
    QueueSharedState& shared = *setup_.sharedState;
    CommandWorker* worker = setup_.worker;
    const ShaderLibrary& library = *setup_.shaderLibrary;
    const auto [width, height] = entry.vi.frameSize();
    const uint8_t siz = entry.vi.fbSiz();
    const uint32_t bytes = imageBytes(width, height, siz);
    if (entry.ramCopy.size() < bytes || bytes == 0) {
        return nullptr;  // the screen update could not copy the image out of guest RAM
    }
    ramFramebuffer_.address = entry.vi.fbAddress();
    ramFramebuffer_.addressEnd = ramFramebuffer_.address + bytes;
    ramFramebuffer_.width = width;
    ramFramebuffer_.height = height;
    ramFramebuffer_.siz = siz;
    RenderTarget* target =
        shared.renderTargetManager.get({ramFramebuffer_.address, width, siz, RenderTarget::kColor}, true);
    target->resize(worker, width, height);
    target->resolutionScale = {1.0f, 1.0f};
    target->downsampleMultiplier = 1;
    ramFramebuffer_.transfer.resetBuffers();
    const std::vector<uint8_t> image = consoleOrderImage(entry.ramCopy, ramFramebuffer_.address);
    {
        CommandWorkerScope scope(worker);
        target->clearColor(worker);
        FramebufferChange* change = ramFramebuffer_.uploadRAM(worker, ramChangePool_, RenderTarget::kColor, 0,
                                                              std::span(image).first(bytes), 0, height, library);
        if (change != nullptr) {
            target->copyFromChange(worker, *change, width, height, 0, library);
        }
    }
    ramChangePool_.reset();
    return target;
}

RenderTarget* PresentQueue::framebufferTarget(Framebuffer& framebuffer) {
    QueueSharedState& shared = *setup_.sharedState;
    RenderTargetManager& targets = shared.renderTargetManager;
    RenderTarget* color = targets.get({framebuffer.address, framebuffer.width, framebuffer.siz, RenderTarget::kColor});
    if (color->isEmpty() && framebuffer.renderTargetKind == int32_t(RenderTarget::kDepth)) {
        RenderTarget* depth =
            targets.get({framebuffer.address, framebuffer.width, framebuffer.siz, RenderTarget::kDepth});
        const SubpixelRect& r = framebuffer.modifiedRegion;
        if (!depth->isEmpty() && !r.isEmpty()) {
            CommandWorkerScope scope(setup_.worker);
            color->resize(setup_.worker, depth->width, depth->height);
            color->copyFromTarget(setup_.worker, *depth, uint32_t(std::max(r.left(false), 0)),
                                  uint32_t(std::max(r.top(false), 0)), uint32_t(std::max(r.width(false, true), 0)),
                                  uint32_t(std::max(r.height(false, true), 0)), *setup_.shaderLibrary);
        }
    }
    return color->isEmpty() ? nullptr : color;
}

bool PresentQueue::drawFrame(const PresentEntry& entry, RenderTarget* image, const PresentConfiguration& configuration,
                             uint32_t& textureIndex) {
    rhi::RenderSwapChain* swapChain = setup_.swapChain;
    CommandWorker* worker = setup_.worker;
    if (!swapChain->acquireTexture(acquireSemaphore_.get(), &textureIndex)) {
        swapChainOk_ = false;
        return false;
    }
    rhi::RenderTexture* texture = swapChain->getTexture(textureIndex);
    rhi::RenderCommandList* list = worker->commandList.get();
    list->begin();

    VIRenderer::RenderParams params;
    params.device = setup_.device;
    params.commandList = list;
    params.swapChain = swapChain;
    params.shaderLibrary = setup_.shaderLibrary;
    params.filtering = std::int32_t(configuration.filtering);
    params.vi = entry.vi;
    // Without the borders the picture is fitted by the lines the VI shows, with them by the
    // console's whole 320 x 240 frame.
    params.useVIFrameSize = configuration.removeBorders;
    if (image != nullptr) {
        params.resolutionScale = image->resolutionScale;
        if (image->downsampleMultiplier < 2) {
            image->resolve(worker, *setup_.shaderLibrary);
            params.texture = image->readableTexture();
            params.textureWidth = image->width;
            params.textureHeight = image->height;
            params.downsampleMultiplier = 1;
        } else {
            image->downsample(worker, *setup_.shaderLibrary);
            params.texture = image->downsampledTexture.get();
            params.textureWidth = image->width / image->downsampleMultiplier;
            params.textureHeight = image->height / image->downsampleMultiplier;
            params.downsampleMultiplier = image->downsampleMultiplier;
        }
    }
    // Every layout change comes before the swap chain's framebuffer is bound.
    rhi::RenderTextureBarrier toDraw[2] = {{texture, rhi::RenderTextureLayout::COLOR_WRITE},
                                           {params.texture, rhi::RenderTextureLayout::SHADER_READ}};
    list->barriers(rhi::RenderBarrierStage::GRAPHICS, nullptr, 0, toDraw, params.texture != nullptr ? 2 : 1);
    rhi::RenderFramebuffer* framebuffer = swapFramebuffers_[textureIndex].get();
    list->setFramebuffer(framebuffer);
    list->clearColor(0, rhi::RenderColor{0.0f, 0.0f, 0.0f, 1.0f});
    if (params.texture != nullptr) {
        viRenderer_->render(params);
    }
    if (ExternalUIDrawCallback draw = getExternalUIDrawCallback()) {
        draw(list, framebuffer);
    }
    {
        std::lock_guard lock(inspectorMutex_);
        if (inspector_ != nullptr) {
            inspector_->draw(list);
        }
    }
    const rhi::RenderTextureBarrier toPresent{texture, rhi::RenderTextureLayout::PRESENT};
    list->barriers(rhi::RenderBarrierStage::GRAPHICS, nullptr, 0, &toPresent, 1);
    list->end();
    const rhi::RenderCommandList* lists[] = {list};
    rhi::RenderCommandSemaphore* waits[] = {acquireSemaphore_.get()};
    rhi::RenderCommandSemaphore* signals[] = {releaseSemaphores_[textureIndex].get()};
    worker->commandQueue->executeCommandLists(lists, 1, waits, 1, signals, 1, worker->commandFence.get());
    worker->wait();
    return true;
}

void PresentQueue::presentFrame(const PresentConfiguration& configuration, uint32_t textureIndex) {
    const uint64_t deadline = presentDeadline(lastPresentTime_, configuration.sourceRate, configuration.targetRate);
    if (deadline != 0) {
        preciseSleepUntil(deadline);
    }
    if (presentWait_) {
        setup_.swapChain->wait();
    }
    lastPresentTime_ = steadyNanoseconds();
    rhi::RenderCommandSemaphore* waits[] = {releaseSemaphores_[textureIndex].get()};
    swapChainOk_ = setup_.swapChain->present(textureIndex, waits, 1);
    presentTimer_.lap();
}

}  // namespace Prism
