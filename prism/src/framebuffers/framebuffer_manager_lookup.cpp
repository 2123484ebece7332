#include "prism/framebuffers/framebuffer_manager_lookup.h"

namespace Prism {

std::optional<FramebufferLookup::Image> FramebufferManagerLookup::findMostRecentOverlapping(uint32_t start,
                                                                                            uint32_t end) {
    const Framebuffer* fb = manager_.findMostRecentOverlapping(start, end);
    if (fb == nullptr) {
        return std::nullopt;
    }
    return Image{fb->address, fb->addressEnd};
}

bool FramebufferManagerLookup::makeTileCopyRegion(uint32_t image, uint32_t start, uint32_t end, uint32_t lineWidth,
                                                  uint32_t rows, TileCopyRegion& region) {
    const Framebuffer* fb = manager_.find(image);
    return fb != nullptr && FramebufferManager::makeTileCopyRegion(*fb, start, end, lineWidth, rows, region);
}

void FramebufferManagerLookup::clearTMEMRegion(uint32_t tmemStart, uint32_t words, uint32_t mask) {
    manager_.clearTMEMRegion(tmemStart, words, mask);
}

void FramebufferManagerLookup::insertTMEMRegion(uint32_t image, uint32_t tmemStart, uint32_t words, uint32_t mask,
                                                bool rgba32, bool overlapsImage, std::vector<TMEMRegion*>* pending) {
    manager_.addTMEMRegion(image, tmemStart, words, mask, rgba32, overlapsImage, pending);
}

std::unordered_map<uint64_t, uint64_t>* FramebufferManagerLookup::currentTileCopyIds(uint32_t image) {
    Framebuffer* fb = manager_.find(image);
    if (fb == nullptr) {
        return nullptr;
    }
    if (fb->tileCopyWorkload != manager_.workloadCounter() || fb->tileCopyTimestamp != fb->writeTimestamp) {
        fb->tileCopyIds.clear();
        fb->tileCopyWorkload = manager_.workloadCounter();
        fb->tileCopyTimestamp = fb->writeTimestamp;
    }
    return &fb->tileCopyIds;
}

uint64_t FramebufferManagerLookup::cachedTileCopyId(uint32_t image, uint64_t regionHash) {
    const auto* ids = currentTileCopyIds(image);
    if (ids == nullptr) {
        return 0;
    }
    const auto it = ids->find(regionHash);
    return it == ids->end() ? 0 : it->second;
}

void FramebufferManagerLookup::cacheTileCopyId(uint32_t image, uint64_t regionHash, uint64_t id) {
    if (auto* ids = currentTileCopyIds(image)) {
        (*ids)[regionHash] = id;
    }
}

uint64_t FramebufferManagerLookup::findTileCopyId(uint32_t width, uint32_t height) {
    return manager_.findTileCopyId(width, height);
}

}  // namespace Prism
