// The device-memory blocks of one memory type, shared out to many resources.
#pragma once

#include <volk.h>

#include <memory>
#include <mutex>
#include <vector>

#include "gpu_memory/allocator.h"
#include "gpu_memory/block_space.h"

namespace gpu_memory {

// Host-visible blocks stay mapped for their whole life: mapping a memory object must not race
// with other threads binding resources into the same block, and a standing mapping never does.
struct MemoryBlock {
    VkDeviceMemory memory = VK_NULL_HANDLE;
    BlockSpace space;
    uint8_t* mapped = nullptr;

    MemoryBlock(VkDeviceMemory memory, uint64_t size, bool linear, uint8_t* mapped)
        : memory(memory), space(size, linear), mapped(mapped) {}
};

struct Allocation {
    BlockList* list = nullptr;  // null for memory of its own
    MemoryBlock* block = nullptr;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkDeviceSize offset = 0;
    VkDeviceSize size = 0;
    uint32_t memoryType = 0;
    uint32_t dedicatedMapCount = 0;
    uint8_t* dedicatedMapped = nullptr;
};

struct BlockListSettings {
    uint32_t memoryType = 0;
    VkDeviceSize blockSize = 0;
    VkDeviceSize heapSize = 0;
    uint32_t minBlockCount = 0;
    uint32_t maxBlockCount = 0;
    bool linear = false;
    bool keepOneEmptyBlock = false;  // avoids freeing and reallocating a block on every churn
    bool deviceAddress = false;
    bool hostVisible = false;
};

class BlockList {
public:
    BlockList(const AllocatorFunctions& functions, VkDevice device, const BlockListSettings& settings);
    ~BlockList();

    VkResult createMinimumBlocks();
    VkResult allocate(VkDeviceSize size, VkDeviceSize alignment, Allocation* allocation);
    void free(Allocation* allocation);
    // Null for memory the host cannot see.
    uint8_t* mappedData(const Allocation* allocation) const;

    const BlockListSettings& settings() const { return settings_; }
    size_t blockCount() const;

private:
    VkResult addBlock(MemoryBlock** block);

    const AllocatorFunctions& vk_;
    VkDevice device_;
    BlockListSettings settings_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<MemoryBlock>> blocks_;
};

class Pool {
public:
    explicit Pool(std::unique_ptr<BlockList> list) : list(std::move(list)) {}
    std::unique_ptr<BlockList> list;
};

VkResult allocateDeviceMemory(const AllocatorFunctions& functions, VkDevice device, VkDeviceSize size,
                              uint32_t memoryType, bool deviceAddress, const void* next, VkDeviceMemory* memory);

}  // namespace gpu_memory
