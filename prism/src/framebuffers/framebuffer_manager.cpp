#include "prism/framebuffers/framebuffer_manager.h"
#include "prism/framebuffers/texture_desc.h"

#include <xxhash.h>

#include <algorithm>

namespace Prism {

FramebufferManager::FramebufferManager(uint32_t ramSize) : ramSize_(ramSize) {
    framebuffers_.max_load_factor(1.0f);
    framebuffers_.rehash(8);
}

Framebuffer& FramebufferManager::get(uint32_t address, uint32_t siz, uint32_t width, uint32_t height) {
    std::unique_ptr<Framebuffer>& slot = framebuffers_[address];
    if (slot == nullptr) {
        slot = std::make_unique<Framebuffer>();
    }
    Framebuffer& fb = *slot;
    fb.widthChanged = width != fb.width;
    fb.sizChanged = siz != fb.siz;
    uint32_t h = height;
    if (!fb.widthChanged && !fb.sizChanged) {
        h = std::max(fb.frameHeight, height);
    } else {
        fb.loadedHeight = 0;
    }
    fb.height = h;
    fb.frameHeight = h;
    fb.siz = uint8_t(siz);
    fb.width = width;
    fb.address = address;
    fb.addressEnd = address + h * fb.imageRowBytes(width);
    return fb;
}

Framebuffer* FramebufferManager::find(uint32_t address) {
    auto it = framebuffers_.find(address);
    return it == framebuffers_.end() ? nullptr : it->second.get();
}

Framebuffer* FramebufferManager::findMostRecentOverlapping(uint32_t start, uint32_t end) {
    Framebuffer* best = nullptr;
    for (auto& [address, fb] : framebuffers_) {
        if (fb->overlaps(start, end) && (best == nullptr || fb->writeTimestamp >= best->writeTimestamp)) {
            best = fb.get();
        }
    }
    return best;
}

void FramebufferManager::markOverlapping(const Framebuffer& framebuffer, uint32_t start, uint32_t end) {
    for (auto& [address, fb] : framebuffers_) {
        if (fb.get() != &framebuffer && fb->overlaps(start, end)) {
            fb->overwritten = true;
        }
    }
}

void FramebufferManager::eraseFramebuffers(const std::vector<uint32_t>& addresses) {
    for (uint32_t address : addresses) {
        framebuffers_.erase(address);
    }
}

void FramebufferManager::clearTrackedFlags() {
    for (auto& [address, fb] : framebuffers_) {
        fb->frameHeight = 0;
        fb->ditherCounters = {0, 0, 0, 0};
    }
}

std::span<const uint8_t> FramebufferManager::trackedRange(const uint8_t* rdram, const Framebuffer& fb) const {
    if (uint64_t(fb.address) + fb.trackedBytes > ramSize_) {
        return {};
    }
    return {rdram + fb.address, fb.trackedBytes};
}

void FramebufferManager::hashTrackedRAM(const uint8_t* rdram) {
    for (auto& [address, fb] : framebuffers_) {
        const auto bytes = trackedRange(rdram, *fb);
        if (fb->frameHeight > 0 && fb->trackedBytes > 0 && bytes.size() == fb->trackedBytes) {
            fb->ramHash = XXH3_64bits(bytes.data(), bytes.size());
        }
    }
}

void FramebufferManager::checkRAMChanges(const uint8_t* rdram, std::vector<Framebuffer*>& changed, bool update) {
    changed.clear();
    for (auto& [address, fb] : framebuffers_) {
        const auto bytes = trackedRange(rdram, *fb);
        if (bytes.size() != fb->trackedBytes) {
            continue;  // an image that leaves guest RAM is never read
        }
        const uint64_t hash = XXH3_64bits(bytes.data(), bytes.size());
        if (hash != fb->ramHash) {
            changed.push_back(fb.get());
            if (update) {
                fb->ramHash = hash;
            }
        }
    }
}

void FramebufferManager::storeTrackedRAM(RDRAMCopyStore& store, const uint8_t* rdram, uint32_t copyId) {
    std::vector<uint8_t> bytes;
    for (auto& [address, fb] : framebuffers_) {
        if (trackedRange(rdram, *fb).size() != fb->trackedBytes) {
            continue;
        }
        bytes.resize(fb->trackedBytes);
        readConsoleBytes(rdram, fb->address, bytes);
        store.store(copyId, fb->address, bytes.data(), fb->trackedBytes);
    }
}

void FramebufferManager::uploadRAMChanges(CommandWorker* worker, const std::vector<Framebuffer*>& changed,
                                          FramebufferChangePool& pool, const uint8_t* rdram, bool applyThreshold,
                                          std::vector<FramebufferOperation>& operations,
                                          std::vector<uint32_t>& eraseList, const ShaderLibrary& library) {
    operations.clear();
    std::vector<uint8_t> bytes;
    for (Framebuffer* fb : changed) {
        const uint32_t length = imageBytes(fb->width, fb->height, fb->siz);
        if (uint64_t(fb->address) + length > ramSize_) {
            continue;
        }
        const uint32_t kind = fb->fmt == kDepthImageFmt ? FramebufferChangePool::kDepth : FramebufferChangePool::kColor;
        FramebufferChange& change = pool.use(worker, kind, fb->width, fb->height, library.highPrecisionColor);
        bytes.resize(length);
        readConsoleBytes(rdram, fb->address, bytes);
        const uint32_t differing = fb->copyRAMToChange(worker, change, bytes, 0, fb->height, fb->fmt, false, library);
        fb->changedBytes += (differing << fb->siz) >> 1;
        if (applyThreshold && fb->changedBytes >= fb->trackedBytes / 4) {
            eraseList.push_back(fb->address);
        } else {
            FramebufferOperation operation;
            operation.type = FramebufferOperation::RAMChange;
            operation.address = fb->address;
            operation.changeId = change.id;
            operations.push_back(operation);
        }
    }
}

void FramebufferManager::resetForWorkload() {
    changePool_.reset();  // the reloads of the last workload have been drawn
    workloadCounter_ += 1;
}

void FramebufferManager::addTMEMRegion(uint32_t framebufferAddress, uint32_t tmemStart, uint32_t tmemSize,
                                       uint32_t tmemMask, bool upperHalf, bool rendered,
                                       std::vector<TMEMRegion*>* newRegions) {
    if (newRegions != nullptr) {
        newRegions->clear();
    }
    const uint32_t s = tmemStart & tmemMask;
    const uint32_t size = std::min<uint32_t>(tmemSize, 512);
    auto insert = [&](uint32_t start) {
        TMEMRegion region;
        region.start = start;
        region.end = start + size;
        region.region.address = framebufferAddress;
        region.rendered = rendered;
        tmemRegions_.push_front(region);
        if (newRegions != nullptr) {
            newRegions->push_back(&tmemRegions_.front());
        }
    };
    insert(s);
    if (upperHalf) {
        insert(s + 256);
    }
}

void FramebufferManager::clearTMEMRegion(uint32_t tmemStart, uint32_t tmemSize, uint32_t tmemMask) {
    uint32_t s = tmemStart & tmemMask;
    uint64_t e = uint64_t(s) + tmemSize;
    const uint64_t limit = uint64_t(tmemMask) + 1;
    while (e > limit) {
        clearTMEMSpan(s, uint32_t(limit));
        const uint64_t wrapped = std::min<uint64_t>(e - limit, s);
        s = 0;
        e = wrapped;
    }
    clearTMEMSpan(s, uint32_t(e));
}

void FramebufferManager::clearTMEMSpan(uint32_t s, uint32_t e) {
    for (auto it = tmemRegions_.begin(); it != tmemRegions_.end();) {
        TMEMRegion& r = *it;
        if (!(r.start < e && s < r.end)) {
            ++it;
            continue;
        }
        if (r.start >= s && r.end <= e) {
            it = tmemRegions_.erase(it);
            continue;
        }
        // A trimmed region no longer holds what its load read: it must not match a lookup.
        r.region = TileCopyRegion{};
        if (r.start < s && r.end > e) {
            TMEMRegion tail = r;
            tail.start = e;
            r.end = s;
            ++it;
            it = tmemRegions_.insert(it, tail);
        } else if (r.start >= s) {
            r.start = e;
        } else {
            r.end = s;
        }
        ++it;
    }
}

void FramebufferManager::clearTMEMRegionFlags() {
    for (TMEMRegion& r : tmemRegions_) {
        r.rendered = false;
    }
}

bool FramebufferManager::renderedOverlap(uint32_t start, uint32_t end) const {
    return std::any_of(tmemRegions_.begin(), tmemRegions_.end(),
                       [&](const TMEMRegion& r) { return r.rendered && r.start < end && start < r.end; });
}

TMEMTileCopyMatch FramebufferManager::findTMEMTileCopy(uint32_t a, uint32_t b, uint32_t c, uint32_t h, uint32_t l,
                                                       bool checkPalette, uint32_t palette) const {
    TMEMTileCopyMatch match;
    const bool rgba32 = h == 3 && l == 0;
    for (const TMEMRegion& r : tmemRegions_) {
        if (r.rendered && r.start < b && a < r.end) {
            match.busy = true;
        }
        if (!(r.region.usable() && r.start <= a && r.end >= b)) {
            continue;
        }
        // The newest region holding the whole span decides.
        const uint32_t A = r.region.siz;
        const uint32_t fmt = r.region.fmt;
        bool reinterpret;
        if (A == 2) {
            const bool depthAsColor =
                h == 2 && ((fmt == kDepthImageFmt && l == 0) || (fmt == 0 && l == kDepthImageFmt));
            reinterpret = !(l == fmt || depthAsColor);
        } else {
            reinterpret = A == 1 || l != fmt;
        }
        uint32_t u = r.region.right - r.region.left;
        uint32_t w = r.region.width;
        if (c != w || h != A) {
            if (w < c && h < A && c == w << (A - h)) {
                w <<= A - h;
                u <<= A - h;
            } else if (w > c && h > A && w == c << (h - A)) {
                w >>= h - A;
                u >>= h - A;
            } else {
                return match;
            }
            reinterpret = true;
        }
        if (rgba32) {
            const bool twin = std::any_of(tmemRegions_.begin(), tmemRegions_.end(), [&](const TMEMRegion& o) {
                return o.tileCopyId == r.tileCopyId && o.start == r.start + 256 && o.end == r.end + 256;
            });
            if (!twin) {
                return match;
            }
        }
        match.tileCopyId = r.tileCopyId;
        match.width = u;
        match.height = r.region.bottom - r.region.top;
        match.lineWidth = w;
        match.siz = uint8_t(A);
        match.fmt = uint8_t(fmt);
        match.reinterpret = reinterpret;
        return match;
    }
    if (checkPalette && !match.busy) {
        if (rgba32) {
            match.busy = renderedOverlap(a + 256, b + 256);
        } else if (h > 0) {
            match.busy = renderedOverlap(256, 512);
        } else {
            match.busy = renderedOverlap(256 + 16 * palette, 272 + 16 * palette);
        }
    }
    return match;
}

bool FramebufferManager::makeTileCopyRegion(const Framebuffer& fb, uint32_t start, uint32_t end, uint32_t lineWidth,
                                            uint32_t rows, TileCopyRegion& region) {
    const uint32_t rowBytes = fb.imageRowBytes(fb.width);
    if (rowBytes == 0) {
        return false;
    }
    if (start < fb.address) {
        start += (fb.address - start + rowBytes - 1) / rowBytes * rowBytes;
    }
    const uint32_t limit = std::min(fb.addressEnd, end);
    if (start >= limit) {
        return false;
    }
    // 4-bit images count in bytes, and every pixel count derived from bytes doubles.
    const uint32_t p = fb.siz == 0 ? 1 : (1u << fb.siz) >> 1;
    const uint32_t scale = fb.siz == 0 ? 2 : 1;
    const uint32_t o = start - fb.address;
    if (o % p != 0) {
        return false;
    }
    const uint32_t top = o / rowBytes;
    const uint32_t x = o % rowBytes;
    const uint32_t left = x / p * scale;
    const uint32_t span = limit - fb.address;
    const uint32_t endRow = span / rowBytes + (span % rowBytes != 0 ? 1 : 0);
    uint32_t right = left + (lineWidth != 0 ? lineWidth : (rowBytes - x) / p * scale);
    uint32_t bottom;
    if (rows != 0) {
        bottom = top + rows;
    } else {
        const uint32_t n = (end - start) / rowBytes;
        if (n > 1 && x != 0) {
            return false;  // a multi-row load that does not start at a row start
        }
        bottom = top + std::max<uint32_t>(n, 1);
    }
    right = std::min(right, fb.width);
    bottom = std::min({bottom, fb.height, endRow});
    if (!(top < bottom && left < right)) {
        return false;
    }
    region = TileCopyRegion{};
    region.address = fb.address;
    region.siz = fb.siz;
    region.fmt = fb.fmt;
    region.left = left;
    region.top = top;
    region.right = right;
    region.bottom = bottom;
    region.width = lineWidth != 0 ? lineWidth : right - left;
    region.ditherMode = fb.mostUsedDitherMode();
    return true;
}

uint64_t FramebufferManager::findTileCopyId(uint32_t width, uint32_t height) {
    uint64_t largest = 0;
    for (auto& [id, copy] : tileCopies_) {
        if (copy.lastUsedWorkload != workloadCounter_ && copy.textureWidth == roundUp32(width) &&
            copy.textureHeight == roundUp32(height)) {
            copy.width = width;
            copy.height = height;
            copy.lastUsedWorkload = workloadCounter_;
            return id;
        }
        largest = std::max(largest, id);
    }
    TileCopy& copy = tileCopies_[largest + 1];
    copy.id = largest + 1;
    copy.width = width;
    copy.height = height;
    copy.lastUsedWorkload = workloadCounter_;
    return copy.id;
}

FramebufferOperation FramebufferManager::makeTileCopyOperation(uint64_t id, const TileCopyRegion& region) {
    return FramebufferOperation::makeTileCopy(id, region);
}

TileCopy* FramebufferManager::tileCopy(uint64_t id) {
    auto it = tileCopies_.find(id);
    return it == tileCopies_.end() ? nullptr : &it->second;
}

}  // namespace Prism
