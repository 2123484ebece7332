#include "rhi/d3d12/d3d12_free_blocks.h"

namespace rhi {

D3D12FreeBlocks::D3D12FreeBlocks(uint32_t slotCount) {
    if (slotCount > 0) {
        enter(0, slotCount);
        freeSize_ = slotCount;
    }
}

uint32_t D3D12FreeBlocks::allocate(uint32_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count > freeSize_ || freeBlocksBySize_.empty()) {
        return kNoSpace;
    }
    // lower_bound finds the first of equal sizes, which a multimap keeps in insertion order.
    const auto fit = freeBlocksBySize_.lower_bound(count);
    if (fit == freeBlocksBySize_.end()) {
        return kNoSpace;
    }
    const uint32_t offset = fit->second->first;
    const uint32_t size = fit->first;
    freeBlocksByOffset_.erase(fit->second);
    freeBlocksBySize_.erase(fit);
    if (size > count) {
        enter(offset + count, size - count);
    }
    freeSize_ -= count;
    return offset;
}

void D3D12FreeBlocks::free(uint32_t offset, uint32_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    freeSize_ += count;
    uint32_t start = offset;
    uint32_t size = count;
    auto after = freeBlocksByOffset_.lower_bound(offset);
    if (after != freeBlocksByOffset_.begin()) {
        const auto before = std::prev(after);
        if (before->first + before->second.size == offset) {
            start = before->first;
            size += before->second.size;
            freeBlocksBySize_.erase(before->second.bySize);
            freeBlocksByOffset_.erase(before);
        }
    }
    if (after != freeBlocksByOffset_.end() && after->first == offset + count) {
        size += after->second.size;
        freeBlocksBySize_.erase(after->second.bySize);
        freeBlocksByOffset_.erase(after);
    }
    enter(start, size);
}

uint32_t D3D12FreeBlocks::freeSize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return freeSize_;
}

uint32_t D3D12FreeBlocks::freeBlockCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return uint32_t(freeBlocksByOffset_.size());
}

void D3D12FreeBlocks::enter(uint32_t offset, uint32_t size) {
    const auto byOffset = freeBlocksByOffset_.emplace(offset, FreeBlock{size, {}}).first;
    byOffset->second.bySize = freeBlocksBySize_.emplace(size, byOffset);
}

}  // namespace rhi
