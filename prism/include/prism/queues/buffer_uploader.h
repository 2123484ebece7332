#pragma once
// Moves CPU arrays into GPU buffers. submit makes sure every destination is large enough on the
// calling thread; the uploader's own thread "Prism Buffer" then copies the new elements into the
// upload buffers while the caller records the copies into the GPU buffers on its command list.
// The caller waits for the uploader to be idle before executing that list.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "rhi/render_interface.h"

namespace Prism {

// A GPU buffer with the host-visible buffer it is filled from, and formatted views of it.
// The views are declared last so that they are destroyed before the buffer they view; replacing a
// pair releases its views first for the same reason.
struct BufferPair {
    BufferPair() = default;
    BufferPair(BufferPair&&) noexcept = default;
    BufferPair& operator=(BufferPair&& other) noexcept {
        views.clear();
        uploadBuffer = std::move(other.uploadBuffer);
        gpuBuffer = std::move(other.gpuBuffer);
        views = std::move(other.views);
        capacity = other.capacity;
        return *this;
    }

    std::unique_ptr<rhi::RenderBuffer> uploadBuffer;
    std::unique_ptr<rhi::RenderBuffer> gpuBuffer;
    std::vector<std::unique_ptr<rhi::RenderBufferFormattedView>> views;
    uint64_t capacity = 0;
};

struct BufferUpload {
    const void* source = nullptr;  // none: nothing to copy
    uint64_t begin = 0;            // elements [begin, end) are copied
    uint64_t end = 0;              // also the number of elements the destination holds
    uint64_t stride = 0;           // bytes per element
    rhi::RenderBufferFlags usage = 0;
    std::vector<rhi::RenderFormat> formats;  // one formatted view each
    BufferPair* destination = nullptr;
};

// The whole of a vector into a slot's buffer, with no formatted views.
template <typename T>
BufferUpload wholeUpload(const std::vector<T>& values, rhi::RenderBufferFlags usage, BufferPair& slot) {
    return {values.data(), 0, values.size(), sizeof(T), usage, {}, &slot};
}

class BufferUploader {
public:
    explicit BufferUploader(rhi::RenderDevice* device);
    ~BufferUploader();
    BufferUploader(const BufferUploader&) = delete;
    BufferUploader& operator=(const BufferUploader&) = delete;

    // One submission is outstanding at a time: waitForIdle comes before the next submit.
    void submit(const std::vector<BufferUpload>& uploads);
    void recordBarriersBefore(rhi::RenderCommandList* list) const;
    void recordCopies(rhi::RenderCommandList* list) const;
    void recordBarriersAfter(rhi::RenderCommandList* list) const;
    void waitForIdle();

    // Bytes a destination of `needed` bytes is created with: half again, at least 256, in
    // multiples of 256.
    static uint64_t capacityFor(uint64_t needed);

private:
    void prepareBuffers();
    void recordBarriers(rhi::RenderCommandList* list, rhi::RenderBarrierStages stages,
                        rhi::RenderBufferAccessBits access) const;
    void run();

    std::thread thread_;
    std::atomic<uint8_t> running_{1};
    uint8_t pending_ = 0;
    std::mutex listMutex_;
    std::mutex idleMutex_;
    std::condition_variable listCondition_;
    std::condition_variable idleCondition_;
    rhi::RenderDevice* device_;
    std::vector<BufferUpload> uploads_;
};

}  // namespace Prism
