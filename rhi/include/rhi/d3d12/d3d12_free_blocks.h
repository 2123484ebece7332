// Best-fit allocation of contiguous slot ranges out of a fixed number of slots. The descriptor
// heaps hand their slots out through it, and the memory heaps their 64 KiB pages. Freed ranges
// merge with free neighbours at once, so the free list never splinters into single slots.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

namespace rhi {

class D3D12FreeBlocks {
public:
    static constexpr uint32_t kNoSpace = 0xFFFFFFFFu;

    // A size of 0 leaves no free block: every allocation fails (a heap that could not be made).
    explicit D3D12FreeBlocks(uint32_t slotCount);

    // The first slot of the smallest free block that holds `count` slots (among equal sizes the
    // block freed first), or kNoSpace.
    uint32_t allocate(uint32_t count);
    // Gives back a range allocate() handed out.
    void free(uint32_t offset, uint32_t count);

    uint32_t freeSize() const;
    uint32_t freeBlockCount() const;

private:
    struct FreeBlock;
    using ByOffset = std::map<uint32_t, FreeBlock>;
    using BySize = std::multimap<uint32_t, ByOffset::iterator>;
    struct FreeBlock {
        uint32_t size = 0;
        BySize::iterator bySize;
    };

    void enter(uint32_t offset, uint32_t size);

    mutable std::mutex mutex_;
    uint32_t freeSize_ = 0;
    ByOffset freeBlocksByOffset_;
    BySize freeBlocksBySize_;
};

}  // namespace rhi
