#include "gpu_memory/block_space.h"

#include <iterator>

namespace gpu_memory {

uint64_t alignUp(uint64_t value, uint64_t alignment) {
    if (alignment <= 1) {
        return value;
    }
    return (value + alignment - 1) / alignment * alignment;
}

BlockSpace::BlockSpace(uint64_t size, bool linear) : size_(size), linear_(linear) {
    if (!linear_ && size_ > 0) {
        free_.emplace(0, size_);
    }
}

std::optional<uint64_t> BlockSpace::allocate(uint64_t size, uint64_t alignment) {
    if (size == 0 || size > size_) {
        return std::nullopt;
    }
    return linear_ ? allocateLinear(size, alignment) : allocateGeneral(size, alignment);
}

std::optional<uint64_t> BlockSpace::allocateGeneral(uint64_t size, uint64_t alignment) {
    for (auto it = free_.begin(); it != free_.end(); ++it) {
        const uint64_t rangeBegin = it->first;
        const uint64_t rangeEnd = it->first + it->second;
        const uint64_t placed = alignUp(rangeBegin, alignment);
        if (placed > rangeEnd || rangeEnd - placed < size) {
            continue;
        }
        free_.erase(it);
        if (placed > rangeBegin) {
            free_.emplace(rangeBegin, placed - rangeBegin);
        }
        if (placed + size < rangeEnd) {
            free_.emplace(placed + size, rangeEnd - placed - size);
        }
        used_.emplace(placed, size);
        return placed;
    }
    return std::nullopt;
}

std::optional<uint64_t> BlockSpace::allocateLinear(uint64_t size, uint64_t alignment) {
    const uint64_t placed = alignUp(linearEnd_, alignment);
    if (placed > size_ || size_ - placed < size) {
        return std::nullopt;
    }
    used_.emplace(placed, size);
    linearEnd_ = placed + size;
    return placed;
}

void BlockSpace::free(uint64_t offset) {
    const auto it = used_.find(offset);
    if (it == used_.end()) {
        return;
    }
    const uint64_t size = it->second;
    used_.erase(it);
    if (linear_) {
        linearEnd_ = used_.empty() ? 0 : std::prev(used_.end())->first + std::prev(used_.end())->second;
    } else {
        freeGeneral(offset, size);
    }
}

void BlockSpace::freeGeneral(uint64_t offset, uint64_t size) {
    auto next = free_.lower_bound(offset);
    if (next != free_.end() && offset + size == next->first) {
        size += next->second;
        next = free_.erase(next);
    }
    if (next != free_.begin()) {
        const auto previous = std::prev(next);
        if (previous->first + previous->second == offset) {
            previous->second += size;
            return;
        }
    }
    free_.emplace(offset, size);
}

}  // namespace gpu_memory
