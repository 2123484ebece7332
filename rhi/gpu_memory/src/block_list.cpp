#include "block_list.h"

#include <algorithm>

namespace gpu_memory {

VkResult allocateDeviceMemory(const AllocatorFunctions& functions, VkDevice device, VkDeviceSize size,
                              uint32_t memoryType, bool deviceAddress, const void* next, VkDeviceMemory* memory) {
    VkMemoryAllocateFlagsInfo flagsInfo{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_FLAGS_INFO};
    flagsInfo.pNext = next;
    flagsInfo.flags = VK_MEMORY_ALLOCATE_DEVICE_ADDRESS_BIT;
    VkMemoryAllocateInfo allocateInfo{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    allocateInfo.pNext = deviceAddress ? static_cast<const void*>(&flagsInfo) : next;
    allocateInfo.allocationSize = size;
    allocateInfo.memoryTypeIndex = memoryType;
    return functions.allocateMemory(device, &allocateInfo, nullptr, memory);
}

BlockList::BlockList(const AllocatorFunctions& functions, VkDevice device, const BlockListSettings& settings)
    : vk_(functions), device_(device), settings_(settings) {}

BlockList::~BlockList() {
    for (const auto& block : blocks_) {
        vk_.freeMemory(device_, block->memory, nullptr);
    }
}

size_t BlockList::blockCount() const {
    std::lock_guard lock(mutex_);
    return blocks_.size();
}

VkResult BlockList::addBlock(MemoryBlock** block) {
    if (settings_.maxBlockCount != 0 && blocks_.size() >= settings_.maxBlockCount) {
        return VK_ERROR_OUT_OF_DEVICE_MEMORY;
    }
    if (settings_.blockSize > settings_.heapSize) {
        return VK_ERROR_OUT_OF_DEVICE_MEMORY;
    }
    VkDeviceMemory memory = VK_NULL_HANDLE;
    const VkResult result = allocateDeviceMemory(vk_, device_, settings_.blockSize, settings_.memoryType,
                                                 settings_.deviceAddress, nullptr, &memory);
    if (result != VK_SUCCESS) {
        return result;
    }
    void* mapped = nullptr;
    if (settings_.hostVisible) {
        const VkResult mapResult = vk_.mapMemory(device_, memory, 0, VK_WHOLE_SIZE, 0, &mapped);
        if (mapResult != VK_SUCCESS) {
            vk_.freeMemory(device_, memory, nullptr);
            return mapResult;
        }
    }
    blocks_.push_back(
        std::make_unique<MemoryBlock>(memory, settings_.blockSize, settings_.linear, static_cast<uint8_t*>(mapped)));
    *block = blocks_.back().get();
    return VK_SUCCESS;
}

VkResult BlockList::createMinimumBlocks() {
    std::lock_guard lock(mutex_);
    while (blocks_.size() < settings_.minBlockCount) {
        MemoryBlock* block = nullptr;
        const VkResult result = addBlock(&block);
        if (result != VK_SUCCESS) {
            return result;
        }
    }
    return VK_SUCCESS;
}

VkResult BlockList::allocate(VkDeviceSize size, VkDeviceSize alignment, Allocation* allocation) {
    if (size > settings_.blockSize) {
        return VK_ERROR_OUT_OF_DEVICE_MEMORY;
    }
    std::lock_guard lock(mutex_);
    auto place = [&](MemoryBlock* block) {
        const auto offset = block->space.allocate(size, alignment);
        if (!offset) {
            return false;
        }
        allocation->list = this;
        allocation->block = block;
        allocation->memory = block->memory;
        allocation->offset = *offset;
        allocation->size = size;
        allocation->memoryType = settings_.memoryType;
        return true;
    };
    for (const auto& block : blocks_) {
        if (place(block.get())) {
            return VK_SUCCESS;
        }
    }
    MemoryBlock* block = nullptr;
    const VkResult result = addBlock(&block);
    if (result != VK_SUCCESS) {
        return result;
    }
    return place(block) ? VK_SUCCESS : VK_ERROR_OUT_OF_DEVICE_MEMORY;
}

void BlockList::free(Allocation* allocation) {
    std::lock_guard lock(mutex_);
    MemoryBlock* block = allocation->block;
    block->space.free(allocation->offset);
    if (!block->space.empty() || blocks_.size() <= settings_.minBlockCount) {
        return;
    }
    if (settings_.keepOneEmptyBlock) {
        const auto otherEmpty = std::count_if(blocks_.begin(), blocks_.end(), [&](const auto& other) {
            return other.get() != block && other->space.empty();
        });
        if (otherEmpty == 0) {
            return;
        }
    }
    const auto it =
        std::find_if(blocks_.begin(), blocks_.end(), [&](const auto& other) { return other.get() == block; });
    vk_.freeMemory(device_, block->memory, nullptr);
    blocks_.erase(it);
}

uint8_t* BlockList::mappedData(const Allocation* allocation) const {
    uint8_t* base = allocation->block->mapped;
    return base != nullptr ? base + allocation->offset : nullptr;
}

}  // namespace gpu_memory
