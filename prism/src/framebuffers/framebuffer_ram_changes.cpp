// The display-list side's checks for images the game changed in guest RAM behind the renderer: at
// the start of a list after a render-to-RAM sync, and at a screen update for the image shown; and
// what it takes as the renderer's own writes. Its records draw nothing: the bytes an image held
// when it was last known (written back by the renderer, or uploaded) are the baseline its next
// upload is compared with, so that a change marks only the pixels the game wrote.

#include <xxhash.h>

#include "prism/framebuffers/framebuffer_manager.h"

namespace Prism {

void FramebufferManager::rememberRAM(const uint8_t* rdram, Framebuffer& fb) {
    const auto tracked = trackedRange(rdram, fb);
    if (tracked.size() != fb.trackedBytes) {
        return;  // an image that leaves guest RAM is never read
    }
    fb.ramHash = XXH3_64bits(tracked.data(), tracked.size());
    const uint32_t length = imageBytes(fb.width, fb.height, fb.siz);
    if (uint64_t(fb.address) + length > ramSize_) {
        fb.ramCopy.clear();
        return;
    }
    fb.ramCopy.resize(length);
    readConsoleBytes(rdram, fb.address, fb.ramCopy);
}

void FramebufferManager::rememberTrackedRAM(const uint8_t* rdram) {
    for (auto& [address, fb] : framebuffers_) {
        if (fb->frameHeight > 0 && fb->trackedBytes > 0) {
            rememberRAM(rdram, *fb);
        }
    }
}

void FramebufferManager::rememberRAMOverlapping(const uint8_t* rdram, uint32_t start, uint32_t end) {
    for (auto& [address, fb] : framebuffers_) {
        if (fb->overlaps(start, end)) {
            rememberRAM(rdram, *fb);
        }
    }
}

void FramebufferManager::uploadAgainstKnownRAM(CommandWorker* worker, const std::vector<Framebuffer*>& changed,
                                               FramebufferChangePool& pool, const uint8_t* rdram,
                                               const ShaderLibrary& library,
                                               std::vector<FramebufferOperation>& operations,
                                               std::vector<uint32_t>& erasures) {
    CommandWorkerScope scope(worker);
    for (Framebuffer* fb : changed) {
        // Each check takes the image's transfers from their start again: they would pile up
        // otherwise, as no pair of this side's ever resets them.
        fb->transfer.resetBuffers();
        if (fb->ramCopy.size() != imageBytes(fb->width, fb->height, fb->siz)) {
            continue;  // nothing known: every pixel counts as changed
        }
        const std::vector<uint8_t> known = fb->ramCopy;
        const uint32_t kind = fb->fmt == kDepthImageFmt ? FramebufferChangePool::kDepth : FramebufferChangePool::kColor;
        FramebufferChange& baseline = pool.use(worker, kind, fb->width, fb->height, library.highPrecisionColor);
        fb->copyRAMToChange(worker, baseline, known, 0, fb->height, fb->fmt, true, library);
        pool.release(baseline.id);  // only its transfer is needed
    }
    uploadRAMChanges(worker, changed, pool, rdram, true, operations, erasures, library);
}

void FramebufferManager::checkAndUploadRAMChanges(CommandWorker* worker, RDRAMCopyStore& copies, uint32_t copyId,
                                                  FramebufferChangePool& pool, const uint8_t* rdram,
                                                  const ShaderLibrary& library,
                                                  std::vector<FramebufferOperation>& operations,
                                                  std::vector<uint32_t>& erasures) {
    storeTrackedRAM(copies, rdram, copyId);
    std::vector<Framebuffer*> changed;
    checkRAMChanges(rdram, changed, true);
    if (changed.empty()) {
        return;
    }
    std::vector<FramebufferOperation> found;
    std::vector<uint32_t> forgotten;
    uploadAgainstKnownRAM(worker, changed, pool, rdram, library, found, forgotten);
    eraseFramebuffers(forgotten);
    operations.insert(operations.end(), found.begin(), found.end());
    erasures.insert(erasures.end(), forgotten.begin(), forgotten.end());
}

bool FramebufferManager::uploadDisplayedRAMChange(CommandWorker* worker, uint32_t address, uint32_t width, uint8_t siz,
                                                  FramebufferChangePool& pool, const uint8_t* rdram,
                                                  const ShaderLibrary& library,
                                                  std::vector<FramebufferOperation>& operations) {
    operations.clear();
    Framebuffer* fb = find(address);
    if (fb == nullptr || fb->width != width || fb->siz != siz) {
        return false;
    }
    const auto bytes = trackedRange(rdram, *fb);
    if (bytes.size() != fb->trackedBytes) {
        return false;  // an image that leaves guest RAM is never read
    }
    const uint64_t hash = XXH3_64bits(bytes.data(), bytes.size());
    if (hash == fb->ramHash) {
        return false;
    }
    // These bytes are looked at once: an image the CPU replaced for a quarter or more gives no
    // change to draw, and uploading it again at every tick until the game writes it again would
    // only repeat that (a wait for the GPU per tick).
    fb->ramHash = hash;
    std::vector<uint32_t> replaced;
    uploadAgainstKnownRAM(worker, {fb}, pool, rdram, library, operations, replaced);
    return !operations.empty();
}

}  // namespace Prism
