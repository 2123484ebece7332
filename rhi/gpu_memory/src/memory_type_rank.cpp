#include <algorithm>
#include <bit>

#include "gpu_memory/allocator.h"

namespace gpu_memory {

namespace {

// Memory the request must have and memory it would rather have or avoid.
struct Wish {
    VkMemoryPropertyFlags required = 0;
    VkMemoryPropertyFlags preferred = 0;
    VkMemoryPropertyFlags avoided = 0;
};

Wish wishOf(const AllocationCreateInfo& createInfo) {
    Wish wish{createInfo.requiredFlags, createInfo.preferredFlags, 0};
    const bool sequentialWrite = (createInfo.flags & AllocationFlag::HOST_ACCESS_SEQUENTIAL_WRITE) != 0;
    const bool randomAccess = (createInfo.flags & AllocationFlag::HOST_ACCESS_RANDOM) != 0;
    if (sequentialWrite || randomAccess) {
        wish.required |= VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
        // Reading back through uncached memory is very slow; write-combined memory is best for
        // streaming writes.
        if (randomAccess) {
            wish.preferred |= VK_MEMORY_PROPERTY_HOST_CACHED_BIT;
        } else {
            wish.avoided |= VK_MEMORY_PROPERTY_HOST_CACHED_BIT;
        }
    } else {
        wish.preferred |= VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
        wish.avoided |= VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
    }
    // Memory kinds that carry extra meaning are only taken when asked for by name.
    constexpr VkMemoryPropertyFlags special = VK_MEMORY_PROPERTY_PROTECTED_BIT |
                                              VK_MEMORY_PROPERTY_LAZILY_ALLOCATED_BIT |
                                              VK_MEMORY_PROPERTY_DEVICE_COHERENT_BIT_AMD;
    wish.avoided |= special & ~wish.required;
    wish.avoided &= ~wish.required;
    wish.preferred &= ~wish.avoided;
    return wish;
}

}  // namespace

std::vector<uint32_t> rankMemoryTypes(const VkPhysicalDeviceMemoryProperties& properties, uint32_t typeBits,
                                      const AllocationCreateInfo& createInfo) {
    const Wish wish = wishOf(createInfo);
    constexpr VkMemoryPropertyFlags neverUnasked =
        VK_MEMORY_PROPERTY_PROTECTED_BIT | VK_MEMORY_PROPERTY_LAZILY_ALLOCATED_BIT;
    struct Candidate {
        uint32_t index;
        int cost;
    };
    std::vector<Candidate> candidates;
    for (uint32_t i = 0; i < properties.memoryTypeCount && i < 32; i++) {
        if ((typeBits & (1u << i)) == 0) {
            continue;
        }
        const VkMemoryPropertyFlags flags = properties.memoryTypes[i].propertyFlags;
        if ((flags & wish.required) != wish.required || (flags & neverUnasked & ~wish.required) != 0) {
            continue;
        }
        const int cost = std::popcount(wish.preferred & ~flags) + std::popcount(wish.avoided & flags);
        candidates.push_back({i, cost});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
    std::vector<uint32_t> ranked;
    ranked.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        ranked.push_back(candidate.index);
    }
    return ranked;
}

}  // namespace gpu_memory
