// The display-list side's checks for images the game changed in guest RAM behind the renderer: at
// the start of a list after a render-to-RAM sync, and at a screen update for the image shown; and
// what it takes as the renderer's own writes.

#include <xxhash.h>

#include "prism/framebuffers/framebuffer_manager.h"

namespace Prism {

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
    {
        CommandWorkerScope scope(worker);
        uploadRAMChanges(worker, changed, pool, rdram, true, found, forgotten, library);
    }
    eraseFramebuffers(forgotten);
    operations.insert(operations.end(), found.begin(), found.end());
    erasures.insert(erasures.end(), forgotten.begin(), forgotten.end());
}

void FramebufferManager::hashRAMOverlapping(const uint8_t* rdram, uint32_t start, uint32_t end) {
    for (auto& [address, fb] : framebuffers_) {
        const auto bytes = trackedRange(rdram, *fb);
        if (fb->overlaps(start, end) && bytes.size() == fb->trackedBytes) {
            fb->ramHash = XXH3_64bits(bytes.data(), bytes.size());
        }
    }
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
    {
        CommandWorkerScope scope(worker);
        uploadRAMChanges(worker, {fb}, pool, rdram, true, operations, replaced, library);
    }
    return !operations.empty();
}

}  // namespace Prism
