#include "prism/queues/buffer_uploader.h"

#include <cstring>

#include "prism/application/thread_utilities.h"

namespace Prism {

namespace {

bool copiesSomething(const BufferUpload& upload) { return upload.source != nullptr && upload.begin < upload.end; }

}  // namespace

BufferUploader::BufferUploader(rhi::RenderDevice* device) : device_(device) {
    thread_ = std::thread([this] { run(); });
}

BufferUploader::~BufferUploader() {
    {
        std::lock_guard<std::mutex> lock(listMutex_);
        running_ = 0;
    }
    listCondition_.notify_all();
    thread_.join();
}

uint64_t BufferUploader::capacityFor(uint64_t needed) {
    const uint64_t grown = 3 * needed < 512 ? 256 : 3 * needed / 2;
    return (grown + 255) / 256 * 256;
}

void BufferUploader::submit(const std::vector<BufferUpload>& uploads) {
    {
        std::lock_guard<std::mutex> lock(listMutex_);
        if (&uploads != &uploads_) {
            uploads_ = uploads;
        }
        prepareBuffers();
        std::lock_guard<std::mutex> idle(idleMutex_);
        pending_ = 1;
    }
    listCondition_.notify_all();
}

void BufferUploader::prepareBuffers() {
    for (BufferUpload& upload : uploads_) {
        BufferPair& pair = *upload.destination;
        const uint64_t needed = upload.end * upload.stride;
        const bool exists = pair.gpuBuffer != nullptr && pair.gpuBuffer->isValid();
        if (exists && (!copiesSomething(upload) || pair.capacity >= needed)) {
            continue;
        }
        pair.views.clear();
        pair.capacity = capacityFor(needed);
        rhi::RenderBufferDesc desc;
        desc.size = pair.capacity;
        desc.heapType = rhi::RenderHeapType::UPLOAD;
        pair.uploadBuffer = device_->createBuffer(desc);
        desc.heapType = rhi::RenderHeapType::DEFAULT;
        desc.flags = upload.usage;
        pair.gpuBuffer = device_->createBuffer(desc);
        for (rhi::RenderFormat format : upload.formats) {
            pair.views.push_back(pair.gpuBuffer->createBufferFormattedView(format));
        }
        // New buffers hold nothing yet, so they receive the whole array.
        upload.begin = 0;
    }
}

void BufferUploader::recordBarriers(rhi::RenderCommandList* list, rhi::RenderBarrierStages stages,
                                    rhi::RenderBufferAccessBits access) const {
    std::vector<rhi::RenderBufferBarrier> barriers;
    for (const BufferUpload& upload : uploads_) {
        if (copiesSomething(upload)) {
            barriers.push_back({upload.destination->gpuBuffer.get(), access});
        }
    }
    if (!barriers.empty()) {
        list->barriers(stages, barriers.data(), static_cast<uint32_t>(barriers.size()), nullptr, 0);
    }
}

void BufferUploader::recordBarriersBefore(rhi::RenderCommandList* list) const {
    recordBarriers(list, rhi::RenderBarrierStage::COPY, rhi::RenderBufferAccess::WRITE);
}

void BufferUploader::recordCopies(rhi::RenderCommandList* list) const {
    for (const BufferUpload& upload : uploads_) {
        if (copiesSomething(upload)) {
            const uint64_t offset = upload.begin * upload.stride;
            list->copyBufferRegion({upload.destination->gpuBuffer.get(), offset},
                                   {upload.destination->uploadBuffer.get(), offset},
                                   (upload.end - upload.begin) * upload.stride);
        }
    }
}

void BufferUploader::recordBarriersAfter(rhi::RenderCommandList* list) const {
    recordBarriers(list,
                   rhi::RenderBarrierStage::GRAPHICS | rhi::RenderBarrierStage::COMPUTE | rhi::RenderBarrierStage::COPY,
                   rhi::RenderBufferAccess::READ);
}

void BufferUploader::waitForIdle() {
    std::unique_lock<std::mutex> lock(idleMutex_);
    idleCondition_.wait(lock, [this] { return pending_ == 0; });
}

void BufferUploader::run() {
    setCurrentThreadName("Prism Buffer");
    std::unique_lock<std::mutex> lock(listMutex_);
    while (running_) {
        listCondition_.wait(lock, [this] { return !running_ || pending_ != 0; });
        if (!running_) {
            break;
        }
        for (const BufferUpload& upload : uploads_) {
            if (!copiesSomething(upload)) {
                continue;
            }
            const uint64_t position = upload.begin * upload.stride;
            const uint64_t length = (upload.end - upload.begin) * upload.stride;
            auto* mapped = static_cast<uint8_t*>(upload.destination->uploadBuffer->map());
            if (mapped != nullptr) {
                std::memcpy(mapped + position, static_cast<const uint8_t*>(upload.source) + position, length);
                const rhi::RenderRange written{position, position + length};
                upload.destination->uploadBuffer->unmap(0, &written);
            }
        }
        {
            std::lock_guard<std::mutex> idle(idleMutex_);
            pending_ = 0;
        }
        idleCondition_.notify_all();
    }
}

}  // namespace Prism
