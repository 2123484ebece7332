#include "prism/framebuffers/framebuffer_manager_lookup.h"

#include <algorithm>

#include "prism/workload.h"

namespace Prism {

namespace {

// Whole pixels up to an edge in quarter pixels, rounded up.
uint32_t roundedUpPixels(int32_t quarterPixels) { return uint32_t(std::max(0, (quarterPixels + 3) / 4)); }

}  // namespace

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

TMEMTileCopyMatch FramebufferManagerLookup::findTileCopy(uint32_t start, uint32_t end, uint32_t lineWidth, uint32_t siz,
                                                         uint32_t fmt, bool checkPalette, uint32_t palette) {
    return manager_.findTMEMTileCopy(start, end, lineWidth, siz, fmt, checkPalette, palette);
}

void FramebufferManagerLookup::markWritten(Framebuffer& framebuffer, uint32_t columns, uint8_t fmt,
                                           uint64_t timestamp) {
    const uint32_t written = framebuffer.height * framebuffer.imageRowBytes(columns);
    framebuffer.trackedBytes = std::max(framebuffer.trackedBytes, written);
    // The bytes the CPU changed that this draw covers are the GPU's again.
    framebuffer.changedBytes = framebuffer.changedBytes > written ? framebuffer.changedBytes - written : 0;
    framebuffer.writeTimestamp = timestamp;
    framebuffer.fmt = fmt;
    manager_.markOverlapping(framebuffer, framebuffer.address, framebuffer.address + written);
}

void FramebufferManagerLookup::recordPairWrites(FramebufferPair& pair) {
    if (pair.drawColorRect.isEmpty()) {
        return;
    }
    const uint32_t rows = roundedUpPixels(pair.drawColorRect.lry);
    const uint32_t width = pair.colorWidth;
    // A single row need not span the image: it writes up to its right edge only.
    const auto columns = [&](const SubpixelRect& area) {
        return rows < 2 ? std::min(width, roundedUpPixels(area.lrx)) : width;
    };
    Framebuffer& color = manager_.get(pair.colorAddress, pair.colorSiz, width, rows);
    pair.startFromRAM = color.widthChanged || color.sizChanged || color.overwritten;
    color.clearChangeFlags();
    std::array<int32_t, 4> dither{};
    std::transform(pair.ditherCounts.begin(), pair.ditherCounts.end(), dither.begin(),
                   [](uint32_t count) { return int32_t(count); });
    color.addDitherCounters(dither);
    Framebuffer* depth = nullptr;
    uint32_t depthColumns = 0;
    if (pair.depthRead || pair.depthWrite) {
        depthColumns = pair.drawDepthRect.isNull() ? 0 : columns(pair.drawDepthRect);
        depth = &manager_.get(pair.depthAddress, 2, width, rows);
        pair.startDepthFromRAM = depth->widthChanged || depth->sizChanged || depth->overwritten;
        depth->clearChangeFlags();
    }
    if (pair.startFromRAM || pair.startDepthFromRAM) {
        pair.needsSync = true;
    }
    const uint64_t timestamp = manager_.nextWriteTimestamp();
    markWritten(color, columns(pair.drawColorRect), pair.colorFmt, timestamp);
    if (pair.depthWrite && depth != nullptr && depthColumns != 0) {
        markWritten(*depth, depthColumns, kDepthImageFmt, timestamp);
    }
    if (pair.needsSync) {
        manager_.clearTMEMRegionFlags();
    }
}

}  // namespace Prism
