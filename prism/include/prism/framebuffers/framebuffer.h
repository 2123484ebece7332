#pragma once
// The renderer's record of one console image in guest RAM, keyed by its RDRAM address, and the
// GPU machinery that moves its pixels between guest RAM and render targets. Everything on the GPU
// side is in the console's byte order (big-endian bytes, row after row); every byte that crosses
// into or out of guest RAM is placed by the console's rule, so images at any address and of any
// length arrive intact.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "prism/framebuffers/command_worker.h"
#include "prism/framebuffers/descriptor_set_builder.h"
#include "prism/framebuffers/render_target.h"
#include "prism/queues/frame_resources.h"
#include "prism/shaders/shader_library.h"
#include "prism/subpixel_rect.h"
#include "runtime/guest_memory.h"

namespace Prism {

constexpr uint32_t kDepthImageFmt = 5;

inline uint32_t imageRowBytes(uint32_t width, uint32_t siz) { return (width << siz) >> 1; }
inline uint32_t imageBytes(uint32_t width, uint32_t rows, uint32_t siz) { return rows * imageRowBytes(width, siz); }

// Console-order bytes of guest RAM [address, address + out.size()) (RDRAM byte offsets).
void readConsoleBytes(const uint8_t* rdram, uint32_t address, std::span<uint8_t> out);
// Stores console-order bytes at RDRAM [address, ...); neighbouring bytes of partial words keep
// their values.
void writeConsoleBytes(uint8_t* rdram, uint32_t address, std::span<const uint8_t> bytes);

// Formatted view format for a pixel size: one element per 8, 16 or 32 bits.
rhi::RenderFormat transferViewFormat(uint32_t siz);

// Sets the calling thread's centred readback flag and returns the previous value.
bool exchangeCentredReadback(bool value);

struct TransferBuffer {
    std::unique_ptr<rhi::RenderBuffer> gpuBuffer;
    std::unique_ptr<rhi::RenderBuffer> uploadBuffer;
    std::unique_ptr<rhi::RenderBufferFormattedView> uploadView;
    uint32_t uploadViewSiz = 0;
    std::unique_ptr<rhi::RenderBufferFormattedView> historyView;
    uint32_t historyViewSiz = 0;
    std::unique_ptr<rhi::RenderBufferFormattedView> readbackView;
    uint32_t readbackViewSiz = 0;
    std::unique_ptr<RAMWriteDescriptorSet> ramWriteDescriptorSet;
    uint32_t size = 0;

    // Drops the buffer and everything bound to it, then makes one of `bytes` (rounded up to 4).
    void recreate(rhi::RenderDevice* device, uint32_t bytes);
};

struct ReadbackSlot {
    std::unique_ptr<ReadbackOutputDescriptorSet> readbackOutputDescriptorSet;
    std::unique_ptr<rhi::RenderBuffer> readbackBuffer;
    uint32_t size = 0;
};

// Push constants of the RAM decode and encode passes.
struct FbCommonCB {
    uint32_t offset[2] = {0, 0};
    uint32_t resolution[2] = {0, 0};
    uint32_t fmt = 0;
    uint32_t siz = 0;
    uint32_t ditherPattern = 0;
    uint32_t ditherRandomSeed = 0;
    uint32_t usesHDR = 0;
};
static_assert(sizeof(FbCommonCB) == 36);

class FramebufferTransfer {
public:
    // Decodes `bytes` (console order, rows * row bytes) into the change. With history the result
    // is the number of pixels that differ from the previous transfer of the frame, which waits for
    // the GPU; otherwise width * rows. 0 when there is nothing to upload.
    uint32_t uploadRAM(CommandWorker* worker, FramebufferChange& change, uint32_t width, uint32_t rows,
                       uint32_t rowStart, uint32_t siz, uint32_t fmt, std::span<const uint8_t> bytes, bool noHistory,
                       const ShaderLibrary& library);
    // Records the encode of rows [rowStart, rowEnd) of the target into the next readback slot.
    void copyTargetToReadback(CommandWorker* worker, RenderTarget& target, uint32_t width, uint32_t rowStart,
                              uint32_t rowEnd, uint32_t siz, uint32_t fmt, uint32_t ditherMode, uint32_t sequenceNumber,
                              const ShaderLibrary& library);
    // The next recorded readback's rows, console order, once the GPU has finished.
    std::vector<uint8_t> copyReadbackToRAM(uint32_t rowStart, uint32_t rowEnd, uint32_t width, uint32_t siz);
    void resetBuffers();

    // The offset push constant of a readback (exposed for its fixed-point packing).
    static std::array<uint32_t, 2> readbackOffset(bool centred, const std::array<float, 2>& scale, uint32_t width,
                                                  uint32_t rowStart);

    std::unique_ptr<rhi::RenderBuffer> counterBuffer;
    std::unique_ptr<rhi::RenderBuffer> counterReadbackBuffer;
    std::unique_ptr<CounterDescriptorSet> counterDescriptorSet;
    std::vector<TransferBuffer> transferBuffers;
    std::vector<ReadbackSlot> readbackSlots;
    uint32_t transferBuffersUsed = 0;
    uint32_t readbackSlotsUsed = 0;
    uint32_t readbackPosition = 0;

private:
    void createCounter(rhi::RenderDevice* device);
};

class Framebuffer {
public:
    Framebuffer();

    uint32_t imageRowBytes(uint32_t pixels) const { return Prism::imageRowBytes(pixels, siz); }
    bool overlaps(uint32_t start, uint32_t end) const { return address < end && start < addressEnd; }
    bool writtenAsOtherKind(int32_t kind) const { return renderTargetKind != 0 && renderTargetKind != kind; }
    void clearChangeFlags();
    void resetModifiedRegion();
    void addDitherCounters(const std::array<int32_t, 4>& counts);
    uint32_t mostUsedDitherMode() const;

    // `ram` holds the console-order bytes of the rows to upload.
    uint32_t copyRAMToChange(CommandWorker* worker, FramebufferChange& change, std::span<const uint8_t> ram,
                             uint32_t rowStart, uint32_t rows, uint32_t imageFmt, bool noHistory,
                             const ShaderLibrary& library);
    FramebufferChange* uploadRAM(CommandWorker* worker, FramebufferChangePool& pool, uint32_t kind, uint32_t imageFmt,
                                 std::span<const uint8_t> ram, uint32_t rowStart, uint32_t rows,
                                 const ShaderLibrary& library);
    // From a console-order copy stored under `copyId` at this image's row `rowStart`.
    FramebufferChange* uploadStoredRAM(CommandWorker* worker, const RDRAMCopyStore& store, FramebufferChangePool& pool,
                                       uint32_t kind, uint32_t imageFmt, uint32_t copyId, uint32_t rowStart,
                                       uint32_t rows, const ShaderLibrary& library);
    void copyRenderTargetToReadback(CommandWorker* worker, RenderTarget& target, uint32_t pixels, uint32_t rowStart,
                                    uint32_t rowEnd, uint32_t imageFmt, uint32_t sequenceNumber,
                                    const ShaderLibrary& library);
    // Copies the next recorded readback into guest RAM at this image's address. False, and RAM
    // left alone, when the rows do not lie inside the ramSize bytes of guest RAM.
    bool readbackToRDRAM(uint8_t* rdram, uint32_t ramSize, uint32_t pixels, uint32_t rowStart, uint32_t rowEnd);

    uint32_t address = 0;
    uint32_t addressEnd = 0;
    uint8_t siz = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frameHeight = 0;
    uint32_t loadedHeight = 0;
    FramebufferTransfer transfer;
    std::vector<uint8_t> ramCopy;
    SubpixelRect modifiedRegion;
    uint8_t fmt = 0;
    int32_t renderTargetKind = 0;
    uint64_t writeTimestamp = 0;
    uint32_t changedBytes = 0;
    uint32_t trackedBytes = 0;
    uint64_t ramHash = 0;
    std::array<int32_t, 4> ditherCounters = {0, 0, 0, 0};
    std::unordered_map<uint64_t, uint64_t> tileCopyIds;
    uint64_t tileCopyWorkload = 0;
    uint64_t tileCopyTimestamp = 0;
    bool widthChanged = false;
    bool sizChanged = false;
    bool overwritten = false;
    bool displayed = false;
    bool usedAsDepth = false;
};

}  // namespace Prism
