#include "gpu_memory/allocator.h"

#include <algorithm>

#include "block_list.h"

namespace gpu_memory {

namespace {

constexpr VkDeviceSize largeHeapBlockSize = 64ull << 20;
constexpr VkDeviceSize smallHeapLimit = 1ull << 30;

VkDeviceSize heapSizeOf(const VkPhysicalDeviceMemoryProperties& properties, uint32_t memoryType) {
    return properties.memoryHeaps[properties.memoryTypes[memoryType].heapIndex].size;
}

}  // namespace

Allocator::Allocator(const AllocatorCreateInfo& createInfo)
    : vk_(createInfo.functions != nullptr ? *createInfo.functions : loadedAllocatorFunctions()),
      physicalDevice_(createInfo.physicalDevice),
      device_(createInfo.device),
      bufferDeviceAddress_(createInfo.bufferDeviceAddress),
      preferredBlockSize_(createInfo.preferredBlockSize) {
    vk_.getPhysicalDeviceMemoryProperties(physicalDevice_, &memoryProperties_);
    VkPhysicalDeviceMaintenance3Properties maintenance3{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MAINTENANCE_3_PROPERTIES};
    VkPhysicalDeviceProperties2 properties{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2};
    properties.pNext = &maintenance3;
    vk_.getPhysicalDeviceProperties2(physicalDevice_, &properties);
    bufferImageGranularity_ = std::max<VkDeviceSize>(1, properties.properties.limits.bufferImageGranularity);
    nonCoherentAtomSize_ = std::max<VkDeviceSize>(1, properties.properties.limits.nonCoherentAtomSize);
    maxAllocationSize_ = maintenance3.maxMemoryAllocationSize;

    for (uint32_t i = 0; i < memoryProperties_.memoryTypeCount; i++) {
        BlockListSettings settings;
        settings.memoryType = i;
        settings.heapSize = heapSizeOf(memoryProperties_, i);
        settings.blockSize = preferredBlockSize_ != 0              ? preferredBlockSize_
                             : settings.heapSize <= smallHeapLimit ? settings.heapSize / 8
                                                                   : largeHeapBlockSize;
        settings.keepOneEmptyBlock = true;
        settings.deviceAddress = bufferDeviceAddress_;
        settings.hostVisible =
            (memoryProperties_.memoryTypes[i].propertyFlags & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT) != 0;
        defaultLists_.push_back(std::make_unique<BlockList>(vk_, device_, settings));
    }
}

Allocator::~Allocator() = default;

VkResult Allocator::findMemoryTypeIndex(uint32_t typeBits, const AllocationCreateInfo& createInfo,
                                        uint32_t* index) const {
    const std::vector<uint32_t> ranked = rankMemoryTypes(memoryProperties_, typeBits, createInfo);
    if (ranked.empty()) {
        return VK_ERROR_FEATURE_NOT_PRESENT;
    }
    *index = ranked.front();
    return VK_SUCCESS;
}

VkResult Allocator::allocateDedicated(VkDeviceSize size, uint32_t memoryType, VkBuffer buffer, VkImage image,
                                      Allocation** allocation) {
    // Checked here rather than left to the driver: asking for more than a heap holds is invalid
    // usage, not an ordinary out-of-memory result.
    if (size > heapSizeOf(memoryProperties_, memoryType) || (maxAllocationSize_ != 0 && size > maxAllocationSize_)) {
        return VK_ERROR_OUT_OF_DEVICE_MEMORY;
    }
    VkMemoryDedicatedAllocateInfo dedicatedInfo{VK_STRUCTURE_TYPE_MEMORY_DEDICATED_ALLOCATE_INFO};
    dedicatedInfo.buffer = buffer;
    dedicatedInfo.image = image;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    const VkResult result =
        allocateDeviceMemory(vk_, device_, size, memoryType, bufferDeviceAddress_, &dedicatedInfo, &memory);
    if (result != VK_SUCCESS) {
        return result;
    }
    auto* created = new Allocation;
    created->memory = memory;
    created->size = size;
    created->memoryType = memoryType;
    *allocation = created;
    return VK_SUCCESS;
}

VkResult Allocator::allocate(const VkMemoryRequirements& requirements, bool dedicatedRequired,
                             const AllocationCreateInfo& createInfo, VkBuffer dedicatedBuffer, VkImage dedicatedImage,
                             Allocation** allocation) {
    // Buffers and optimally tiled images may share a block only granularity apart; aligning every
    // placement to the granularity keeps them apart without tracking resource kinds.
    const VkDeviceSize alignment = std::max(requirements.alignment, bufferImageGranularity_);
    const VkDeviceSize size = alignUp(requirements.size, bufferImageGranularity_);
    if (createInfo.pool != nullptr) {
        BlockList& list = *createInfo.pool->list;
        if ((requirements.memoryTypeBits & (1u << list.settings().memoryType)) == 0) {
            return VK_ERROR_FEATURE_NOT_PRESENT;
        }
        auto created = std::make_unique<Allocation>();
        const VkResult result = list.allocate(size, alignment, created.get());
        if (result == VK_SUCCESS) {
            *allocation = created.release();
        }
        return result;
    }
    const std::vector<uint32_t> ranked = rankMemoryTypes(memoryProperties_, requirements.memoryTypeBits, createInfo);
    if (ranked.empty()) {
        return VK_ERROR_FEATURE_NOT_PRESENT;
    }
    VkResult result = VK_ERROR_OUT_OF_DEVICE_MEMORY;
    for (const uint32_t memoryType : ranked) {
        BlockList& list = *defaultLists_[memoryType];
        const bool dedicated = dedicatedRequired || (createInfo.flags & AllocationFlag::DEDICATED_MEMORY) != 0 ||
                               size > list.settings().blockSize / 2;
        if (dedicated) {
            result = allocateDedicated(requirements.size, memoryType, dedicatedBuffer, dedicatedImage, allocation);
        } else {
            auto created = std::make_unique<Allocation>();
            result = list.allocate(size, alignment, created.get());
            if (result == VK_SUCCESS) {
                *allocation = created.release();
            }
        }
        if (result != VK_ERROR_OUT_OF_DEVICE_MEMORY && result != VK_ERROR_OUT_OF_HOST_MEMORY) {
            return result;
        }
    }
    return result;
}

void Allocator::release(Allocation* allocation) {
    if (allocation == nullptr) {
        return;
    }
    if (allocation->list != nullptr) {
        allocation->list->free(allocation);
    } else {
        vk_.freeMemory(device_, allocation->memory, nullptr);
    }
    delete allocation;
}

VkResult Allocator::createBuffer(const VkBufferCreateInfo& bufferInfo, const AllocationCreateInfo& createInfo,
                                 VkDeviceSize minAlignment, VkBuffer* buffer, Allocation** allocation) {
    *buffer = VK_NULL_HANDLE;
    *allocation = nullptr;
    VkBuffer created = VK_NULL_HANDLE;
    VkResult result = vk_.createBuffer(device_, &bufferInfo, nullptr, &created);
    if (result != VK_SUCCESS) {
        return result;
    }
    VkBufferMemoryRequirementsInfo2 requirementsInfo{VK_STRUCTURE_TYPE_BUFFER_MEMORY_REQUIREMENTS_INFO_2};
    requirementsInfo.buffer = created;
    VkMemoryDedicatedRequirements dedicated{VK_STRUCTURE_TYPE_MEMORY_DEDICATED_REQUIREMENTS};
    VkMemoryRequirements2 requirements{VK_STRUCTURE_TYPE_MEMORY_REQUIREMENTS_2};
    requirements.pNext = &dedicated;
    vk_.getBufferMemoryRequirements2(device_, &requirementsInfo, &requirements);
    requirements.memoryRequirements.alignment =
        std::max(requirements.memoryRequirements.alignment, std::max<VkDeviceSize>(minAlignment, 1));

    Allocation* placed = nullptr;
    result = allocate(requirements.memoryRequirements, dedicated.requiresDedicatedAllocation == VK_TRUE, createInfo,
                      created, VK_NULL_HANDLE, &placed);
    if (result == VK_SUCCESS) {
        result = vk_.bindBufferMemory(device_, created, placed->memory, placed->offset);
    }
    if (result != VK_SUCCESS) {
        release(placed);
        vk_.destroyBuffer(device_, created, nullptr);
        return result;
    }
    *buffer = created;
    *allocation = placed;
    return VK_SUCCESS;
}

void Allocator::destroyBuffer(VkBuffer buffer, Allocation* allocation) {
    if (buffer != VK_NULL_HANDLE) {
        vk_.destroyBuffer(device_, buffer, nullptr);
    }
    release(allocation);
}

VkResult Allocator::createImage(const VkImageCreateInfo& imageInfo, const AllocationCreateInfo& createInfo,
                                VkImage* image, Allocation** allocation) {
    *image = VK_NULL_HANDLE;
    *allocation = nullptr;
    VkImage created = VK_NULL_HANDLE;
    VkResult result = vk_.createImage(device_, &imageInfo, nullptr, &created);
    if (result != VK_SUCCESS) {
        return result;
    }
    VkImageMemoryRequirementsInfo2 requirementsInfo{VK_STRUCTURE_TYPE_IMAGE_MEMORY_REQUIREMENTS_INFO_2};
    requirementsInfo.image = created;
    VkMemoryDedicatedRequirements dedicated{VK_STRUCTURE_TYPE_MEMORY_DEDICATED_REQUIREMENTS};
    VkMemoryRequirements2 requirements{VK_STRUCTURE_TYPE_MEMORY_REQUIREMENTS_2};
    requirements.pNext = &dedicated;
    vk_.getImageMemoryRequirements2(device_, &requirementsInfo, &requirements);

    Allocation* placed = nullptr;
    result = allocate(requirements.memoryRequirements, dedicated.requiresDedicatedAllocation == VK_TRUE, createInfo,
                      VK_NULL_HANDLE, created, &placed);
    if (result == VK_SUCCESS) {
        result = vk_.bindImageMemory(device_, created, placed->memory, placed->offset);
    }
    if (result != VK_SUCCESS) {
        release(placed);
        vk_.destroyImage(device_, created, nullptr);
        return result;
    }
    *image = created;
    *allocation = placed;
    return VK_SUCCESS;
}

void Allocator::destroyImage(VkImage image, Allocation* allocation) {
    if (image != VK_NULL_HANDLE) {
        vk_.destroyImage(device_, image, nullptr);
    }
    release(allocation);
}

VkResult Allocator::createPool(const PoolCreateInfo& createInfo, Pool** pool) {
    *pool = nullptr;
    if (createInfo.memoryTypeIndex >= memoryProperties_.memoryTypeCount ||
        (createInfo.maxBlockCount != 0 && createInfo.minBlockCount > createInfo.maxBlockCount)) {
        return VK_ERROR_INITIALIZATION_FAILED;
    }
    BlockListSettings settings = defaultLists_[createInfo.memoryTypeIndex]->settings();
    if (createInfo.blockSize != 0) {
        settings.blockSize = createInfo.blockSize;
    }
    settings.minBlockCount = createInfo.minBlockCount;
    settings.maxBlockCount = createInfo.maxBlockCount;
    settings.linear = createInfo.linearAlgorithm;
    settings.keepOneEmptyBlock = false;
    auto created = std::make_unique<Pool>(std::make_unique<BlockList>(vk_, device_, settings));
    const VkResult result = created->list->createMinimumBlocks();
    if (result != VK_SUCCESS) {
        return result;
    }
    *pool = created.release();
    return VK_SUCCESS;
}

void Allocator::destroyPool(Pool* pool) { delete pool; }

size_t Allocator::poolBlockCount(const Pool* pool) const { return pool->list->blockCount(); }

VkResult Allocator::map(Allocation* allocation, void** data) {
    if (allocation->list != nullptr) {
        *data = allocation->list->mappedData(allocation);
        return *data != nullptr ? VK_SUCCESS : VK_ERROR_MEMORY_MAP_FAILED;
    }
    // Refused here, as for a shared block the host cannot see: mapping such memory is invalid
    // usage, not a failure the driver reports.
    if ((memoryProperties_.memoryTypes[allocation->memoryType].propertyFlags & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT) ==
        0) {
        *data = nullptr;
        return VK_ERROR_MEMORY_MAP_FAILED;
    }
    std::lock_guard lock(dedicatedMutex_);
    if (allocation->dedicatedMapCount == 0) {
        void* mapped = nullptr;
        const VkResult result = vk_.mapMemory(device_, allocation->memory, 0, VK_WHOLE_SIZE, 0, &mapped);
        if (result != VK_SUCCESS) {
            return result;
        }
        allocation->dedicatedMapped = static_cast<uint8_t*>(mapped);
    }
    allocation->dedicatedMapCount++;
    *data = allocation->dedicatedMapped;
    return VK_SUCCESS;
}

void Allocator::unmap(Allocation* allocation) {
    if (allocation->list != nullptr) {
        return;  // shared blocks stay mapped until they are freed
    }
    std::lock_guard lock(dedicatedMutex_);
    if (allocation->dedicatedMapCount != 0 && --allocation->dedicatedMapCount == 0) {
        vk_.unmapMemory(device_, allocation->memory);
        allocation->dedicatedMapped = nullptr;
    }
}

VkResult Allocator::syncRange(Allocation* allocation, VkDeviceSize offset, VkDeviceSize size, bool flushing) {
    const VkMemoryPropertyFlags flags = memoryProperties_.memoryTypes[allocation->memoryType].propertyFlags;
    if ((flags & VK_MEMORY_PROPERTY_HOST_COHERENT_BIT) != 0 || offset >= allocation->size) {
        return VK_SUCCESS;
    }
    const VkDeviceSize end = size == VK_WHOLE_SIZE ? allocation->size : std::min(allocation->size, offset + size);
    // Non-coherent ranges must start and end on atom boundaries of the whole memory object.
    const VkDeviceSize memorySize = allocation->block != nullptr ? allocation->block->space.size() : allocation->size;
    VkMappedMemoryRange range{VK_STRUCTURE_TYPE_MAPPED_MEMORY_RANGE};
    range.memory = allocation->memory;
    range.offset = (allocation->offset + offset) / nonCoherentAtomSize_ * nonCoherentAtomSize_;
    const VkDeviceSize rangeEnd = std::min(memorySize, alignUp(allocation->offset + end, nonCoherentAtomSize_));
    range.size = rangeEnd == memorySize ? VK_WHOLE_SIZE : rangeEnd - range.offset;
    return flushing ? vk_.flushMappedMemoryRanges(device_, 1, &range)
                    : vk_.invalidateMappedMemoryRanges(device_, 1, &range);
}

VkResult Allocator::flush(Allocation* allocation, VkDeviceSize offset, VkDeviceSize size) {
    return syncRange(allocation, offset, size, true);
}

VkResult Allocator::invalidate(Allocation* allocation, VkDeviceSize offset, VkDeviceSize size) {
    return syncRange(allocation, offset, size, false);
}

AllocationInfo Allocator::getInfo(const Allocation* allocation) const {
    return {allocation->memory, allocation->offset, allocation->size, allocation->memoryType,
            allocation->list == nullptr};
}

}  // namespace gpu_memory
