#pragma once
// Small facilities the queues share: pooled textures that RAM contents are decoded into, byte
// copies of guest RAM taken while a display list runs, profiling timers (prism/profiling_timer.h)
// and a precise sleep.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "prism/framebuffers/command_worker.h"
#include "prism/framebuffers/descriptor_set_builder.h"
#include "prism/profiling_timer.h"
#include "rhi/render_interface.h"

namespace Prism {

struct FramebufferChange {
    uint64_t id = 0;
    uint32_t kind = 0;  // 0 colour, 1 depth
    uint32_t width = 0;
    uint32_t height = 0;
    std::unique_ptr<rhi::RenderTexture> texture;
    std::unique_ptr<rhi::RenderTexture> maskTexture;  // R8_UINT: whether the pixel is drawn
    std::unique_ptr<FramebufferChangeDescriptorSet> readSet;
    std::unique_ptr<FramebufferChangeDescriptorSet> writeSet;
    bool used = false;
};

class FramebufferChangePool {
public:
    static constexpr uint32_t kColor = 0;
    static constexpr uint32_t kDepth = 1;

    // Sizes round up to multiples of 32, so framebuffers of nearly the same size share changes.
    FramebufferChange& use(CommandWorker* worker, uint32_t kind, uint32_t width, uint32_t height,
                           bool highPrecisionColor);
    void reset();
    void release(uint64_t id);
    FramebufferChange* find(uint64_t id);

private:
    uint64_t nextId_ = 1;
    std::map<uint64_t, FramebufferChange> changes_;
};

// Guest RAM as it was at a point of a display list, for the workload thread to upload later.
class RDRAMCopyStore {
public:
    struct Entry {
        uint32_t id;
        uint32_t address;
        uint32_t position;
        uint32_t length;
    };

    // Copies are refused for ranges that leave guest RAM, which is ramSize bytes from address 0.
    explicit RDRAMCopyStore(uint32_t ramSize);

    // False, and nothing stored, when [address, address + length) is not inside guest RAM.
    bool store(uint32_t id, uint32_t address, const uint8_t* source, uint32_t length);
    void reset();
    // The newest copy of `address` stored under an id up to maxId.
    std::optional<Entry> find(uint32_t maxId, uint32_t address) const;
    const uint8_t* entryData(const Entry& entry) const { return data_.data() + entry.position; }
    uint32_t used() const { return used_; }

private:
    uint32_t ramSize_;
    uint32_t used_ = 0;
    std::vector<uint8_t> data_;
    std::vector<Entry> entries_;
};

// Sleeps in short steps while the remaining time exceeds what a sleep overshoots by (learnt per
// thread), then yields until the deadline; returns the time reached.
uint64_t preciseSleepUntil(uint64_t deadline);

}  // namespace Prism
