// Bookkeeping of the byte ranges inside one device-memory block. It never touches the GPU, so
// the placement rules can be checked on their own.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace gpu_memory {

class BlockSpace {
public:
    // A linear block places every allocation after the last one and gives space back only when
    // the tail is freed; a general block reuses any free range (first fit) and merges neighbours.
    BlockSpace(uint64_t size, bool linear);

    std::optional<uint64_t> allocate(uint64_t size, uint64_t alignment);
    void free(uint64_t offset);

    bool empty() const { return used_.empty(); }
    uint64_t size() const { return size_; }

private:
    std::optional<uint64_t> allocateGeneral(uint64_t size, uint64_t alignment);
    std::optional<uint64_t> allocateLinear(uint64_t size, uint64_t alignment);
    void freeGeneral(uint64_t offset, uint64_t size);

    uint64_t size_;
    bool linear_;
    std::map<uint64_t, uint64_t> used_;  // offset -> size
    std::map<uint64_t, uint64_t> free_;  // offset -> size (general blocks only)
    uint64_t linearEnd_ = 0;
};

uint64_t alignUp(uint64_t value, uint64_t alignment);

}  // namespace gpu_memory
