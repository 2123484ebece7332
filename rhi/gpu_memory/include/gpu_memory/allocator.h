// A small GPU memory allocator over vkAllocateMemory: resources are sub-allocated from large
// device-memory blocks per memory type, or given memory of their own when asked (or when the
// driver requires it). Custom pools fix the memory type and may use linear placement and block
// count limits. All entry points may be called from several threads.
#pragma once

#include <volk.h>

#include <memory>
#include <mutex>
#include <vector>

#include "gpu_memory/allocator_functions.h"

namespace gpu_memory {

using AllocationFlags = uint32_t;
namespace AllocationFlag {
enum : uint32_t {
    DEDICATED_MEMORY = 0x1,
    HOST_ACCESS_SEQUENTIAL_WRITE = 0x2,
    HOST_ACCESS_RANDOM = 0x4,
};
}

class Pool;
struct Allocation;
class BlockList;

// Without a host-access flag the memory is for the GPU alone: device-local, not host-visible,
// where the device has such memory.
struct AllocationCreateInfo {
    AllocationFlags flags = 0;
    VkMemoryPropertyFlags requiredFlags = 0;
    VkMemoryPropertyFlags preferredFlags = 0;
    Pool* pool = nullptr;
};

struct AllocationInfo {
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkDeviceSize offset = 0;
    VkDeviceSize size = 0;
    uint32_t memoryType = 0;
    bool dedicated = false;
};

struct PoolCreateInfo {
    uint32_t memoryTypeIndex = 0;
    bool linearAlgorithm = false;
    VkDeviceSize blockSize = 0;  // 0 = the allocator's default
    uint32_t minBlockCount = 0;
    uint32_t maxBlockCount = 0;  // 0 = no limit
};

struct AllocatorCreateInfo {
    VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    bool bufferDeviceAddress = false;
    VkDeviceSize preferredBlockSize = 0;            // 0 = chosen from the heap sizes
    const AllocatorFunctions* functions = nullptr;  // null = loadedAllocatorFunctions()
};

// Memory types allowed by typeBits that satisfy the request, best first. Empty when none fits.
std::vector<uint32_t> rankMemoryTypes(const VkPhysicalDeviceMemoryProperties& properties, uint32_t typeBits,
                                      const AllocationCreateInfo& createInfo);

class Allocator {
public:
    explicit Allocator(const AllocatorCreateInfo& createInfo);
    ~Allocator();
    Allocator(const Allocator&) = delete;
    Allocator& operator=(const Allocator&) = delete;

    // minAlignment raises the driver's alignment requirement (0 or 1 = none).
    VkResult createBuffer(const VkBufferCreateInfo& bufferInfo, const AllocationCreateInfo& createInfo,
                          VkDeviceSize minAlignment, VkBuffer* buffer, Allocation** allocation);
    void destroyBuffer(VkBuffer buffer, Allocation* allocation);
    VkResult createImage(const VkImageCreateInfo& imageInfo, const AllocationCreateInfo& createInfo, VkImage* image,
                         Allocation** allocation);
    void destroyImage(VkImage image, Allocation* allocation);

    // VK_ERROR_FEATURE_NOT_PRESENT when no memory type fits.
    VkResult findMemoryTypeIndex(uint32_t typeBits, const AllocationCreateInfo& createInfo, uint32_t* index) const;

    VkResult createPool(const PoolCreateInfo& createInfo, Pool** pool);
    void destroyPool(Pool* pool);
    size_t poolBlockCount(const Pool* pool) const;

    // VK_ERROR_MEMORY_MAP_FAILED for memory the host cannot see.
    VkResult map(Allocation* allocation, void** data);
    void unmap(Allocation* allocation);
    // Only while mapped. Ranges are relative to the allocation; VK_WHOLE_SIZE reaches its end.
    // Coherent memory needs neither, so nothing is called for it.
    VkResult flush(Allocation* allocation, VkDeviceSize offset, VkDeviceSize size);
    VkResult invalidate(Allocation* allocation, VkDeviceSize offset, VkDeviceSize size);

    AllocationInfo getInfo(const Allocation* allocation) const;
    const VkPhysicalDeviceMemoryProperties& memoryProperties() const { return memoryProperties_; }

private:
    VkResult allocate(const VkMemoryRequirements& requirements, bool dedicatedRequired,
                      const AllocationCreateInfo& createInfo, VkBuffer dedicatedBuffer, VkImage dedicatedImage,
                      Allocation** allocation);
    VkResult allocateDedicated(VkDeviceSize size, uint32_t memoryType, VkBuffer buffer, VkImage image,
                               Allocation** allocation);
    void release(Allocation* allocation);
    VkResult syncRange(Allocation* allocation, VkDeviceSize offset, VkDeviceSize size, bool flushing);

    AllocatorFunctions vk_;
    VkPhysicalDevice physicalDevice_;
    VkDevice device_;
    bool bufferDeviceAddress_;
    VkPhysicalDeviceMemoryProperties memoryProperties_{};
    VkDeviceSize bufferImageGranularity_ = 1;
    VkDeviceSize nonCoherentAtomSize_ = 1;
    VkDeviceSize maxAllocationSize_ = 0;
    VkDeviceSize preferredBlockSize_ = 0;
    std::vector<std::unique_ptr<BlockList>> defaultLists_;  // one per memory type
    std::mutex dedicatedMutex_;
};

}  // namespace gpu_memory
