#include <cstdio>

#include "rhi/vulkan/vulkan_device.h"
#include "rhi/vulkan/vulkan_mapping.h"
#include "rhi/vulkan/vulkan_resources.h"
#include "vulkan_report.h"

namespace rhi {

VulkanPool::VulkanPool(VulkanDevice* device, const RenderPoolDesc& desc) : device(device) {
    namespace A = gpu_memory::AllocationFlag;
    gpu_memory::AllocationCreateInfo request;
    switch (desc.heapType) {
        case RenderHeapType::UPLOAD:
            request.flags = A::HOST_ACCESS_SEQUENTIAL_WRITE;
            break;
        case RenderHeapType::READBACK:
            request.flags = A::HOST_ACCESS_RANDOM;
            break;
        case RenderHeapType::GPU_UPLOAD:
            request.flags = A::HOST_ACCESS_SEQUENTIAL_WRITE;
            request.requiredFlags = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT | VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
            break;
        default:
            request.preferredFlags = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
            break;
    }
    gpu_memory::PoolCreateInfo poolInfo;
    VkResult result = device->allocator->findMemoryTypeIndex(UINT32_MAX, request, &poolInfo.memoryTypeIndex);
    if (result != VK_SUCCESS) {
        reportFailure("vmaFindMemoryTypeIndex", result);
        return;
    }
    poolInfo.linearAlgorithm = desc.useLinearAlgorithm;
    poolInfo.minBlockCount = desc.minBlockCount;
    poolInfo.maxBlockCount = desc.maxBlockCount;
    result = device->allocator->createPool(poolInfo, &pool);
    if (result != VK_SUCCESS) {
        pool = nullptr;
        reportFailure("vmaCreatePool", result);
    }
}

VulkanPool::~VulkanPool() {
    if (pool != nullptr) {
        device->allocator->destroyPool(pool);
    }
}

std::unique_ptr<RenderBuffer> VulkanPool::createBuffer(const RenderBufferDesc& desc) {
    return std::make_unique<VulkanBuffer>(device, this, desc);
}

std::unique_ptr<RenderTexture> VulkanPool::createTexture(const RenderTextureDesc& desc) {
    return std::make_unique<VulkanTexture>(device, this, desc);
}

VulkanSampler::VulkanSampler(VulkanDevice* device, const RenderSamplerDesc& desc) : device(device) {
    VkSamplerCreateInfo info{VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO};
    info.minFilter = toVk(desc.minFilter);
    info.magFilter = toVk(desc.magFilter);
    info.mipmapMode = toVk(desc.mipmapMode);
    info.addressModeU = toVk(desc.addressU);
    info.addressModeV = toVk(desc.addressV);
    info.addressModeW = toVk(desc.addressW);
    info.mipLodBias = desc.mipLODBias;
    info.anisotropyEnable = desc.anisotropyEnabled;
    info.maxAnisotropy = static_cast<float>(desc.maxAnisotropy);
    info.compareEnable = desc.comparisonEnabled;
    info.compareOp = toVk(desc.comparisonFunc);
    info.borderColor = toVk(desc.borderColor);
    info.minLod = desc.minLOD;
    info.maxLod = desc.maxLOD;
    info.unnormalizedCoordinates = VK_FALSE;
    const VkResult result = vkCreateSampler(device->vk, &info, nullptr, &vk);
    if (result != VK_SUCCESS) {
        vk = VK_NULL_HANDLE;
        reportFailure("vkCreateSampler", result);
    }
}

VulkanSampler::~VulkanSampler() {
    if (vk != VK_NULL_HANDLE) {
        vkDestroySampler(device->vk, vk, nullptr);
    }
}

uint64_t timestampTicksToNanoseconds(uint64_t ticks, float timestampPeriod) {
    const auto factor = static_cast<uint64_t>(static_cast<double>(timestampPeriod) * 65536.0);
    return static_cast<uint64_t>((static_cast<unsigned __int128>(ticks) * factor) >> 16);
}

VulkanQueryPool::VulkanQueryPool(VulkanDevice* device, uint32_t queryCount) : device(device), results(queryCount, 0) {
    if (queryCount == 0) {
        // Vulkan has no empty query pools; asking for one is reported like any failed creation.
        reportFailure("vkCreateQueryPool", VK_ERROR_INITIALIZATION_FAILED);
        return;
    }
    VkQueryPoolCreateInfo info{VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO};
    info.queryType = VK_QUERY_TYPE_TIMESTAMP;
    info.queryCount = queryCount;
    const VkResult result = vkCreateQueryPool(device->vk, &info, nullptr, &vk);
    if (result != VK_SUCCESS) {
        vk = VK_NULL_HANDLE;
        reportFailure("vkCreateQueryPool", result);
    }
}

VulkanQueryPool::~VulkanQueryPool() {
    if (vk != VK_NULL_HANDLE) {
        vkDestroyQueryPool(device->vk, vk, nullptr);
    }
}

void VulkanQueryPool::queryResults() {
    if (vk == VK_NULL_HANDLE || results.empty()) {
        return;
    }
    std::vector<uint64_t> ticks(results.size());
    const VkResult result =
        vkGetQueryPoolResults(device->vk, vk, 0, static_cast<uint32_t>(ticks.size()), ticks.size() * sizeof(uint64_t),
                              ticks.data(), sizeof(uint64_t), VK_QUERY_RESULT_64_BIT);
    if (result != VK_SUCCESS) {
        // VK_NOT_READY included: a partial set of timestamps would mix frames.
        reportFailure("vkGetQueryPoolResults", result);
        return;
    }
    const float period = device->physicalDeviceProperties.limits.timestampPeriod;
    for (size_t i = 0; i < ticks.size(); i++) {
        results[i] = timestampTicksToNanoseconds(ticks[i], period);
    }
}

}  // namespace rhi
