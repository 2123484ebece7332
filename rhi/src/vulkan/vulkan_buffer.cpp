#include <cstdio>
#include <cstdlib>

#include "rhi/vulkan/vulkan_device.h"
#include "rhi/vulkan/vulkan_mapping.h"
#include "rhi/vulkan/vulkan_resources.h"
#include "vulkan_report.h"

namespace rhi {

namespace {

struct HeapChoice {
    VkBufferUsageFlags usage = 0;
    gpu_memory::AllocationCreateInfo allocation;
};

HeapChoice heapChoiceOf(RenderHeapType heapType) {
    namespace A = gpu_memory::AllocationFlag;
    HeapChoice choice;
    switch (heapType) {
        case RenderHeapType::UPLOAD:
            choice.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT;
            choice.allocation.flags = A::HOST_ACCESS_SEQUENTIAL_WRITE;
            break;
        case RenderHeapType::READBACK:
            choice.usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT;
            choice.allocation.flags = A::HOST_ACCESS_RANDOM;
            break;
        case RenderHeapType::GPU_UPLOAD:
            choice.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
            choice.allocation.flags = A::HOST_ACCESS_SEQUENTIAL_WRITE;
            choice.allocation.requiredFlags = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT | VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
            break;
        default:
            choice.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
            choice.allocation.preferredFlags = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
            break;
    }
    return choice;
}

}  // namespace

VulkanBuffer::VulkanBuffer(VulkanDevice* device, VulkanPool* pool, const RenderBufferDesc& desc)
    : device(device), desc(desc) {
    HeapChoice choice = heapChoiceOf(desc.heapType);
    usage = toVkBufferUsage(desc.flags, device->capabilities.bufferDeviceAddress) | choice.usage;
    if (desc.committed) {
        choice.allocation.flags |= gpu_memory::AllocationFlag::DEDICATED_MEMORY;
    }
    choice.allocation.pool = pool != nullptr ? pool->pool : nullptr;

    VkBufferCreateInfo bufferInfo{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
    bufferInfo.size = desc.size;
    bufferInfo.usage = usage;
    bufferInfo.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    VkResult result = VK_ERROR_INITIALIZATION_FAILED;
    if (desc.size != 0 && (pool == nullptr || pool->isValid())) {
        result = device->allocator->createBuffer(bufferInfo, choice.allocation, 0, &vk, &allocation);
    }
    if (result != VK_SUCCESS) {
        vk = VK_NULL_HANDLE;
        std::fprintf(stderr, "vmaCreateBuffer failed with error code 0x%X, size=%llu, usage=0x%X, heap=%u.\n",
                     static_cast<unsigned>(result), static_cast<unsigned long long>(desc.size), usage,
                     static_cast<unsigned>(desc.heapType));
    }
}

VulkanBuffer::~VulkanBuffer() {
    if (vk != VK_NULL_HANDLE) {
        device->allocator->destroyBuffer(vk, allocation);
    }
}

void* VulkanBuffer::map(uint32_t, const RenderRange* readRange) {
    if (vk == VK_NULL_HANDLE) {
        return nullptr;
    }
    void* data = nullptr;
    VkResult result = device->allocator->map(allocation, &data);
    if (result != VK_SUCCESS) {
        reportFailure("vmaMapMemory", result);
        return nullptr;
    }
    if (readRange != nullptr && readRange->begin >= readRange->end) {
        return data;
    }
    const VkDeviceSize offset = readRange != nullptr ? readRange->begin : 0;
    const VkDeviceSize size = readRange != nullptr ? readRange->end - readRange->begin : VK_WHOLE_SIZE;
    result = device->allocator->invalidate(allocation, offset, size);
    if (result != VK_SUCCESS) {
        reportFailure("vmaInvalidateAllocation", result);
        device->allocator->unmap(allocation);
        return nullptr;
    }
    return data;
}

void VulkanBuffer::unmap(uint32_t, const RenderRange* writtenRange) {
    if (vk == VK_NULL_HANDLE) {
        return;
    }
    if (writtenRange == nullptr || writtenRange->begin < writtenRange->end) {
        const VkDeviceSize offset = writtenRange != nullptr ? writtenRange->begin : 0;
        const VkDeviceSize size = writtenRange != nullptr ? writtenRange->end - writtenRange->begin : VK_WHOLE_SIZE;
        const VkResult result = device->allocator->flush(allocation, offset, size);
        if (result != VK_SUCCESS) {
            // Written data that never reaches the GPU would be silently wrong frames from here on.
            reportFailure("vmaFlushAllocation", result);
            std::abort();
        }
    }
    device->allocator->unmap(allocation);
}

std::unique_ptr<RenderBufferFormattedView> VulkanBuffer::createBufferFormattedView(RenderFormat format) {
    return std::make_unique<VulkanBufferFormattedView>(this, format);
}

uint64_t VulkanBuffer::getDeviceAddress() const {
    if (vk == VK_NULL_HANDLE || (usage & VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT) == 0) {
        return 0;
    }
    VkBufferDeviceAddressInfo info{VK_STRUCTURE_TYPE_BUFFER_DEVICE_ADDRESS_INFO};
    info.buffer = vk;
    return vkGetBufferDeviceAddress(device->vk, &info);
}

VulkanBufferFormattedView::VulkanBufferFormattedView(VulkanBuffer* buffer, RenderFormat format) : buffer(buffer) {
    if (!buffer->isValid()) {
        return;
    }
    VkBufferViewCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_VIEW_CREATE_INFO};
    info.buffer = buffer->vk;
    info.format = toVk(format);
    info.offset = 0;
    info.range = buffer->desc.size;
    const VkResult result = vkCreateBufferView(buffer->device->vk, &info, nullptr, &vk);
    if (result != VK_SUCCESS) {
        vk = VK_NULL_HANDLE;
        reportFailure("vkCreateBufferView", result);
    }
}

VulkanBufferFormattedView::~VulkanBufferFormattedView() {
    if (vk != VK_NULL_HANDLE) {
        vkDestroyBufferView(buffer->device->vk, vk, nullptr);
    }
}

}  // namespace rhi
