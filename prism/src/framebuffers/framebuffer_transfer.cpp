// Moving image bytes between guest RAM and the GPU: the decode of uploaded RAM into a change, with
// an optional count of pixels that differ from the frame's previous transfer, and the encode of
// render-target rows into readback buffers.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "prism/framebuffers/framebuffer.h"
#include "runtime/guest_memory.h"

namespace Prism {

namespace {

using Layout = rhi::RenderTextureLayout;
namespace Stage = rhi::RenderBarrierStage;
namespace Access = rhi::RenderBufferAccess;

constexpr rhi::RenderBufferFlags kCounterFlags =
    rhi::RenderBufferFlag::STORAGE | rhi::RenderBufferFlag::UNORDERED_ACCESS;
constexpr rhi::RenderBufferFlags kTransferFlags =
    rhi::RenderBufferFlag::STORAGE | rhi::RenderBufferFlag::FORMATTED | rhi::RenderBufferFlag::UNORDERED_ACCESS;
constexpr uint32_t kCounterBytes = 4;

thread_local bool tCentredReadback = false;

std::unique_ptr<rhi::RenderBuffer> makeBuffer(rhi::RenderDevice* device, uint64_t size, rhi::RenderHeapType heap,
                                              rhi::RenderBufferFlags flags = 0) {
    rhi::RenderBufferDesc desc;
    desc.size = size;
    desc.heapType = heap;
    desc.flags = flags;
    return device->createBuffer(desc);
}

void makeView(rhi::RenderBuffer* buffer, std::unique_ptr<rhi::RenderBufferFormattedView>& view, uint32_t& viewSiz,
              uint32_t siz) {
    if (view == nullptr || viewSiz != siz) {
        view = buffer->createBufferFormattedView(transferViewFormat(siz));
        viewSiz = siz;
    }
}

uint32_t groups(uint32_t n) { return (n + 7) / 8; }

}  // namespace

void readConsoleBytes(const uint8_t* rdram, uint32_t address, std::span<uint8_t> out) {
    GuestMemory{const_cast<uint8_t*>(rdram)}.read_be(kGuestRamBase + address, out);
}

void writeConsoleBytes(uint8_t* rdram, uint32_t address, std::span<const uint8_t> bytes) {
    GuestMemory{rdram}.write_be(kGuestRamBase + address, bytes);
}

rhi::RenderFormat transferViewFormat(uint32_t siz) {
    switch (siz) {
        case 0:
        case 1:
            return rhi::RenderFormat::R8_UINT;
        case 2:
            return rhi::RenderFormat::R16_UINT;
        case 3:
            return rhi::RenderFormat::R32_UINT;
        default:
            return rhi::RenderFormat::UNKNOWN;
    }
}

bool exchangeCentredReadback(bool value) {
    const bool previous = tCentredReadback;
    tCentredReadback = value;
    return previous;
}

void TransferBuffer::recreate(rhi::RenderDevice* device, uint32_t bytes) {
    ramWriteDescriptorSet.reset();
    uploadView.reset();
    historyView.reset();
    readbackView.reset();
    uploadBuffer.reset();
    gpuBuffer.reset();
    size = (bytes + 3) / 4 * 4;
    gpuBuffer = makeBuffer(device, size, rhi::RenderHeapType::DEFAULT, kTransferFlags);
}

void FramebufferTransfer::createCounter(rhi::RenderDevice* device) {
    if (counterBuffer != nullptr) {
        return;
    }
    counterBuffer = makeBuffer(device, kCounterBytes, rhi::RenderHeapType::DEFAULT, kCounterFlags);
    counterReadbackBuffer = makeBuffer(device, kCounterBytes, rhi::RenderHeapType::READBACK);
    counterDescriptorSet = std::make_unique<CounterDescriptorSet>(device);
    counterDescriptorSet->set()->setBuffer(counterDescriptorSet->counter, counterBuffer.get(), kCounterBytes);
}

uint32_t FramebufferTransfer::uploadRAM(CommandWorker* worker, FramebufferChange& change, uint32_t width, uint32_t rows,
                                        uint32_t rowStart, uint32_t siz, uint32_t fmt, std::span<const uint8_t> bytes,
                                        bool noHistory, const ShaderLibrary& library) {
    rhi::RenderDevice* device = worker->device;
    rhi::RenderCommandList* list = worker->commandList.get();
    createCounter(device);
    const bool history = !noHistory && transferBuffersUsed > 0;
    const uint32_t len = rows * imageRowBytes(width, siz);
    if (len == 0) {
        std::fprintf(stderr,
                     "Prism skipped empty framebuffer RAM upload: width=%u height=%u rowStart=%u siz=%u fmt=%u "
                     "history=%u\n",
                     width, rows, rowStart, siz, fmt, transferBuffersUsed);
        std::fflush(stderr);
        return 0;
    }
    if (transferBuffers.size() <= transferBuffersUsed) {
        transferBuffers.resize(transferBuffersUsed + 1);
    }
    TransferBuffer& buffer = transferBuffers[transferBuffersUsed];
    TransferBuffer* previous = history ? &transferBuffers[transferBuffersUsed - 1] : nullptr;
    transferBuffersUsed += 1;
    if (buffer.size < len) {
        buffer.recreate(device, len);
    }
    if (buffer.uploadBuffer == nullptr) {
        buffer.uploadBuffer = makeBuffer(device, buffer.size, rhi::RenderHeapType::UPLOAD);
    }
    makeView(buffer.gpuBuffer.get(), buffer.uploadView, buffer.uploadViewSiz, siz);
    if (buffer.ramWriteDescriptorSet == nullptr) {
        buffer.ramWriteDescriptorSet = std::make_unique<RAMWriteDescriptorSet>(device);
    }
    RAMWriteDescriptorSet& set = *buffer.ramWriteDescriptorSet;
    set.set()->setBuffer(set.currentRAM, buffer.gpuBuffer.get(), 0, nullptr, buffer.uploadView.get());
    set.set()->setBuffer(set.counter, counterBuffer.get(), kCounterBytes);
    if (previous != nullptr) {
        const rhi::RenderBufferFormattedView* view = previous->uploadView.get();
        if (view == nullptr || previous->uploadViewSiz != siz) {
            makeView(previous->gpuBuffer.get(), previous->historyView, previous->historyViewSiz, siz);
            view = previous->historyView.get();
        }
        set.set()->setBuffer(set.previousRAM, previous->gpuBuffer.get(), 0, nullptr, view);
    }

    // Only whole bytes of the image are copied: a final partial row of a short source stays zero.
    void* mapped = buffer.uploadBuffer->map();
    std::memset(mapped, 0, len);
    std::memcpy(mapped, bytes.data(), std::min<size_t>(len, bytes.size()));
    buffer.uploadBuffer->unmap();

    if (history) {
        const rhi::RenderBufferBarrier writable{counterBuffer.get(), Access::WRITE};
        list->barriers(Stage::COMPUTE, &writable, 1, nullptr, 0);
        list->setPipeline(library.changesClear.pipeline.get());
        list->setComputePipelineLayout(library.changesClear.layout.get());
        list->setComputeDescriptorSet(counterDescriptorSet->set(), 0);
        list->dispatch(1, 1, 1);
        list->barriers(Stage::COMPUTE, &writable, 1, nullptr, 0);
    }
    const rhi::RenderBufferBarrier copyDest{buffer.gpuBuffer.get(), Access::WRITE};
    list->barriers(Stage::COPY, &copyDest, 1, nullptr, 0);
    list->copyBufferRegion({buffer.gpuBuffer.get(), 0}, {buffer.uploadBuffer.get(), 0}, len);
    std::vector<rhi::RenderBufferBarrier> buffers = {{buffer.gpuBuffer.get(), Access::READ},
                                                     {counterBuffer.get(), Access::WRITE}};
    if (previous != nullptr) {
        buffers.push_back({previous->gpuBuffer.get(), Access::READ});
    }
    const rhi::RenderTextureBarrier general[] = {{change.texture.get(), Layout::GENERAL},
                                                 {change.maskTexture.get(), Layout::GENERAL}};
    list->barriers(Stage::COMPUTE, buffers.data(), uint32_t(buffers.size()), general, 2);

    const PipelineAndLayout& pass = history ? library.ramReadChanges : library.ramReadFull;
    FbCommonCB push;
    push.resolution[0] = width;
    push.resolution[1] = rows;
    push.fmt = fmt;
    push.siz = siz;
    push.usesHDR = library.highPrecisionColor ? 1 : 0;
    list->setPipeline(pass.pipeline.get());
    list->setComputePipelineLayout(pass.layout.get());
    list->setComputeDescriptorSet(set.set(), 0);
    list->setComputeDescriptorSet(change.writeSet->set(), 1);
    list->setComputePushConstants(0, &push);
    list->dispatch(groups(width), groups(rows), 1);
    const rhi::RenderTextureBarrier readable[] = {{change.texture.get(), Layout::SHADER_READ},
                                                  {change.maskTexture.get(), Layout::SHADER_READ}};
    list->barriers(Stage::GRAPHICS | Stage::COMPUTE, nullptr, 0, readable, 2);
    if (!history) {
        return width * rows;
    }

    const rhi::RenderBufferBarrier counterCopy[] = {{counterBuffer.get(), Access::READ},
                                                    {counterReadbackBuffer.get(), Access::WRITE}};
    list->barriers(Stage::COPY, counterCopy, 2, nullptr, 0);
    list->copyBuffer(counterReadbackBuffer.get(), counterBuffer.get());
    list->end();
    worker->execute();
    worker->wait();
    list->begin();
    uint32_t count = 0;
    std::memcpy(&count, counterReadbackBuffer->map(), sizeof count);
    counterReadbackBuffer->unmap();
    return count;
}

std::array<uint32_t, 2> FramebufferTransfer::readbackOffset(bool centred, const std::array<float, 2>& scale,
                                                            uint32_t width, uint32_t rowStart) {
    if (!centred) {
        return {0, rowStart};
    }
    double x = (double(scale[0]) - double(scale[1])) * double(width) * 0.5;
    x = x < 0.0 ? 0.0 : x;
    const auto off = uint32_t(std::llround(x * 65536.0));
    const auto yScale = uint32_t(std::lround(double(scale[1]) * 256.0));
    return {std::uint32_t{1} << 31 | ((off >> 16) & 0x7FFFu) << 16 | yScale, rowStart | (off << 16)};
}

void FramebufferTransfer::copyTargetToReadback(CommandWorker* worker, RenderTarget& target, uint32_t width,
                                               uint32_t rowStart, uint32_t rowEnd, uint32_t siz, uint32_t fmt,
                                               uint32_t ditherMode, uint32_t sequenceNumber,
                                               const ShaderLibrary& library) {
    rhi::RenderDevice* device = worker->device;
    rhi::RenderCommandList* list = worker->commandList.get();
    if (target.multisampling.sampleCount > 1 && target.needsResolve) {
        target.resolve(worker, library);
    }
    if (target.readbackInputDescriptorSet == nullptr) {
        target.readbackInputDescriptorSet = std::make_unique<ReadbackInputDescriptorSet>(device);
        target.readbackInputDescriptorSet->set()->setTexture(target.readbackInputDescriptorSet->input,
                                                             target.readableTexture(), Layout::SHADER_READ,
                                                             target.readableView());
    }
    const auto offset = readbackOffset(tCentredReadback, target.resolutionScale, width, rowStart);
    FbCommonCB push;
    push.offset[0] = offset[0];
    push.offset[1] = offset[1];
    push.resolution[0] = width;
    push.resolution[1] = rowEnd - rowStart;
    push.fmt = fmt;
    push.siz = siz;
    push.ditherPattern = ditherMode;
    push.ditherRandomSeed = sequenceNumber;
    push.usesHDR = library.highPrecisionColor ? 1 : 0;
    const PipelineAndLayout& pass =
        fmt == kDepthImageFmt ? (target.multisampling.sampleCount > 1 ? library.ramWriteDepthMS : library.ramWriteDepth)
                              : library.ramWriteColor;

    if (transferBuffers.empty()) {
        transferBuffers.resize(1);
    }
    // A frame whose first transfer is a readback still needs a current buffer.
    transferBuffersUsed = std::max<uint32_t>(transferBuffersUsed, 1);
    if (readbackSlots.size() <= readbackSlotsUsed) {
        readbackSlots.resize(readbackSlotsUsed + 1);
    }
    ReadbackSlot& slot = readbackSlots[readbackSlotsUsed];
    readbackSlotsUsed += 1;

    const uint32_t rowBytes = imageRowBytes(width, siz);
    const uint32_t needed = rowEnd * rowBytes;
    TransferBuffer* carryOver = nullptr;
    if (transferBuffers[transferBuffersUsed - 1].size < needed) {
        if (transferBuffers[transferBuffersUsed - 1].gpuBuffer != nullptr) {
            // Earlier rows of this frame live in the old buffer: the new one starts as its copy.
            if (transferBuffers.size() <= transferBuffersUsed) {
                transferBuffers.resize(transferBuffersUsed + 1);
            }
            carryOver = &transferBuffers[transferBuffersUsed - 1];
            transferBuffersUsed += 1;
        }
        transferBuffers[transferBuffersUsed - 1].recreate(device, needed);
    }
    TransferBuffer& current = transferBuffers[transferBuffersUsed - 1];
    makeView(current.gpuBuffer.get(), current.readbackView, current.readbackViewSiz, siz);
    if (slot.size < needed || slot.readbackBuffer == nullptr) {
        slot.readbackBuffer = makeBuffer(device, needed, rhi::RenderHeapType::READBACK);
        slot.size = needed;
    }
    if (slot.readbackOutputDescriptorSet == nullptr) {
        slot.readbackOutputDescriptorSet = std::make_unique<ReadbackOutputDescriptorSet>(device);
    }
    slot.readbackOutputDescriptorSet->set()->setBuffer(slot.readbackOutputDescriptorSet->output,
                                                       current.gpuBuffer.get(), 0, nullptr, current.readbackView.get());

    if (carryOver != nullptr) {
        const rhi::RenderBufferBarrier copy[] = {{carryOver->gpuBuffer.get(), Access::READ},
                                                 {current.gpuBuffer.get(), Access::WRITE}};
        list->barriers(Stage::COPY, copy, 2, nullptr, 0);
        list->copyBufferRegion({current.gpuBuffer.get(), 0}, {carryOver->gpuBuffer.get(), 0}, carryOver->size);
    }
    const rhi::RenderBufferBarrier writable{current.gpuBuffer.get(), Access::WRITE};
    const rhi::RenderTextureBarrier source{target.readableTexture(), Layout::SHADER_READ};
    list->barriers(Stage::COMPUTE, &writable, 1, &source, 1);
    list->setPipeline(pass.pipeline.get());
    list->setComputePipelineLayout(pass.layout.get());
    list->setComputePushConstants(0, &push);
    list->setComputeDescriptorSet(slot.readbackOutputDescriptorSet->set(), 0);
    list->setComputeDescriptorSet(target.readbackInputDescriptorSet->set(), 1);
    list->dispatch(groups(width), groups(rowEnd - rowStart), 1);

    const rhi::RenderBufferBarrier copy[] = {{current.gpuBuffer.get(), Access::READ},
                                             {slot.readbackBuffer.get(), Access::WRITE}};
    list->barriers(Stage::COPY, copy, 2, nullptr, 0);
    const uint64_t first = uint64_t(rowStart) * rowBytes;
    list->copyBufferRegion({slot.readbackBuffer.get(), first}, {current.gpuBuffer.get(), first},
                           uint64_t(rowEnd - rowStart) * rowBytes);
}

std::vector<uint8_t> FramebufferTransfer::copyReadbackToRAM(uint32_t rowStart, uint32_t rowEnd, uint32_t width,
                                                            uint32_t siz) {
    const uint32_t rowBytes = imageRowBytes(width, siz);
    const uint32_t first = rowStart * rowBytes;
    std::vector<uint8_t> bytes(size_t(rowEnd - rowStart) * rowBytes);
    ReadbackSlot& slot = readbackSlots.at(readbackPosition);
    const rhi::RenderRange range{first, first + bytes.size()};
    const auto* mapped = static_cast<const uint8_t*>(slot.readbackBuffer->map(0, &range));
    std::memcpy(bytes.data(), mapped + first, bytes.size());
    const rhi::RenderRange nothingWritten{0, 0};
    slot.readbackBuffer->unmap(0, &nothingWritten);
    readbackPosition += 1;
    return bytes;
}

void FramebufferTransfer::resetBuffers() {
    if (transferBuffersUsed >= 2) {
        // The newest transfer stays first: the next frame's first upload compares against it.
        std::swap(transferBuffers.front(), transferBuffers[transferBuffersUsed - 1]);
        transferBuffersUsed = 1;
    }
    readbackSlotsUsed = 0;
    readbackPosition = 0;
}

}  // namespace Prism
