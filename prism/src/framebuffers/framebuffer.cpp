#include "prism/framebuffers/framebuffer.h"

#include <algorithm>

namespace Prism {

Framebuffer::Framebuffer() {
    tileCopyIds.max_load_factor(1.0f);
    tileCopyIds.rehash(8);
}

void Framebuffer::clearChangeFlags() {
    widthChanged = false;
    sizChanged = false;
    overwritten = false;
}

void Framebuffer::resetModifiedRegion() {
    renderTargetKind = 0;
    modifiedRegion = SubpixelRect::makeEmpty();
}

void Framebuffer::addDitherCounters(const std::array<int32_t, 4>& counts) {
    for (size_t i = 0; i < counts.size(); i++) {
        ditherCounters[i] += counts[i];
    }
}

uint32_t Framebuffer::mostUsedDitherMode() const {
    return uint32_t(std::max_element(ditherCounters.begin(), ditherCounters.end()) - ditherCounters.begin());
}

uint32_t Framebuffer::copyRAMToChange(CommandWorker* worker, FramebufferChange& change, std::span<const uint8_t> ram,
                                      uint32_t rowStart, uint32_t rows, uint32_t imageFmt, bool noHistory,
                                      const ShaderLibrary& library) {
    ramCopy.assign(imageBytes(width, rows, siz), 0);
    std::copy_n(ram.begin(), std::min(ram.size(), ramCopy.size()), ramCopy.begin());
    return transfer.uploadRAM(worker, change, width, rows, rowStart, siz, imageFmt, ramCopy, noHistory, library);
}

FramebufferChange* Framebuffer::uploadRAM(CommandWorker* worker, FramebufferChangePool& pool, uint32_t kind,
                                          uint32_t imageFmt, std::span<const uint8_t> ram, uint32_t rowStart,
                                          uint32_t rows, const ShaderLibrary& library) {
    const uint32_t changeKind =
        kind == RenderTarget::kDepth ? FramebufferChangePool::kDepth : FramebufferChangePool::kColor;
    FramebufferChange& change = pool.use(worker, changeKind, width, rows, library.highPrecisionColor);
    if (copyRAMToChange(worker, change, ram, rowStart, rows, imageFmt, true, library) == 0) {
        pool.release(change.id);
        return nullptr;
    }
    return &change;
}

FramebufferChange* Framebuffer::uploadStoredRAM(CommandWorker* worker, const RDRAMCopyStore& store,
                                                FramebufferChangePool& pool, uint32_t kind, uint32_t imageFmt,
                                                uint32_t copyId, uint32_t rowStart, uint32_t rows,
                                                const ShaderLibrary& library) {
    const auto entry = store.find(copyId, address + rowStart * imageRowBytes(width));
    if (!entry) {
        return nullptr;
    }
    return uploadRAM(worker, pool, kind, imageFmt, {store.entryData(*entry), entry->length}, rowStart, rows, library);
}

void Framebuffer::copyRenderTargetToReadback(CommandWorker* worker, RenderTarget& target, uint32_t pixels,
                                             uint32_t rowStart, uint32_t rowEnd, uint32_t imageFmt,
                                             uint32_t sequenceNumber, const ShaderLibrary& library) {
    transfer.copyTargetToReadback(worker, target, pixels, rowStart, rowEnd, siz, imageFmt, mostUsedDitherMode(),
                                  sequenceNumber, library);
}

bool Framebuffer::readbackToRDRAM(uint8_t* rdram, uint32_t ramSize, uint32_t pixels, uint32_t rowStart,
                                  uint32_t rowEnd) {
    const uint32_t rowBytes = imageRowBytes(pixels);
    const uint64_t first = uint64_t(address) + uint64_t(rowStart) * rowBytes;
    const uint64_t size = uint64_t(rowEnd - rowStart) * rowBytes;
    if (first + size > ramSize) {
        transfer.readbackPosition += 1;  // later readbacks stay matched with their slots
        return false;
    }
    const auto bytes = transfer.copyReadbackToRAM(rowStart, rowEnd, pixels, siz);
    writeConsoleBytes(rdram, uint32_t(first), bytes);
    return true;
}

}  // namespace Prism
