#include "gpu_memory/allocator_functions.h"

namespace gpu_memory {

AllocatorFunctions loadedAllocatorFunctions() {
    AllocatorFunctions functions;
    functions.getPhysicalDeviceMemoryProperties = vkGetPhysicalDeviceMemoryProperties;
    functions.getPhysicalDeviceProperties2 = vkGetPhysicalDeviceProperties2;
    functions.allocateMemory = vkAllocateMemory;
    functions.freeMemory = vkFreeMemory;
    functions.mapMemory = vkMapMemory;
    functions.unmapMemory = vkUnmapMemory;
    functions.flushMappedMemoryRanges = vkFlushMappedMemoryRanges;
    functions.invalidateMappedMemoryRanges = vkInvalidateMappedMemoryRanges;
    functions.createBuffer = vkCreateBuffer;
    functions.destroyBuffer = vkDestroyBuffer;
    functions.getBufferMemoryRequirements2 = vkGetBufferMemoryRequirements2;
    functions.bindBufferMemory = vkBindBufferMemory;
    functions.createImage = vkCreateImage;
    functions.destroyImage = vkDestroyImage;
    functions.getImageMemoryRequirements2 = vkGetImageMemoryRequirements2;
    functions.bindImageMemory = vkBindImageMemory;
    return functions;
}

}  // namespace gpu_memory
