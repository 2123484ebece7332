#include "rhi/vulkan/vulkan_selection.h"

#include <bit>

namespace rhi {

std::optional<uint32_t> requestedApiVersion(uint32_t loaderVersion) {
    if (loaderVersion < minimumVulkanVersion) {
        return std::nullopt;
    }
    return loaderVersion > maximumVulkanVersion ? maximumVulkanVersion : loaderVersion;
}

namespace {
uint32_t scoreOf(VkPhysicalDeviceType type) {
    switch (type) {
        case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU:
            return 4;
        case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU:
            return 3;
        case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU:
            return 2;
        case VK_PHYSICAL_DEVICE_TYPE_CPU:
            return 1;
        default:
            return 0;
    }
}
}  // namespace

std::optional<size_t> choosePhysicalDevice(const std::vector<PhysicalDeviceCandidate>& devices,
                                           const std::string& preferredName) {
    std::optional<size_t> chosen;
    uint32_t bestScore = 0;
    for (size_t i = 0; i < devices.size(); i++) {
        if (devices[i].type > VK_PHYSICAL_DEVICE_TYPE_CPU) {
            continue;
        }
        const uint32_t score = scoreOf(devices[i].type);
        const bool named = !preferredName.empty() && devices[i].name == preferredName;
        if (score > bestScore || named) {
            chosen = i;
            bestScore = score;
            if (named) {
                break;
            }
        }
    }
    return chosen;
}

RenderDeviceType toRenderDeviceType(VkPhysicalDeviceType type) {
    switch (type) {
        case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU:
            return RenderDeviceType::INTEGRATED;
        case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU:
            return RenderDeviceType::DISCRETE;
        case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU:
            return RenderDeviceType::VIRTUAL;
        case VK_PHYSICAL_DEVICE_TYPE_CPU:
            return RenderDeviceType::CPU;
        default:
            return RenderDeviceType::UNKNOWN;
    }
}

QueueFamilyChoice chooseQueueFamilies(const std::vector<VkQueueFamilyProperties>& families) {
    static constexpr VkQueueFlags required[3] = {
        VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT | VK_QUEUE_TRANSFER_BIT,
        VK_QUEUE_COMPUTE_BIT | VK_QUEUE_TRANSFER_BIT,
        VK_QUEUE_TRANSFER_BIT,
    };
    QueueFamilyChoice choice;
    std::vector<bool> taken(families.size(), false);
    for (int type = 0; type < 3; type++) {
        uint32_t best = 0;
        int bestBits = 32;
        uint32_t bestQueues = 0;
        for (uint32_t i = 0; i < families.size(); i++) {
            const VkQueueFlags flags = families[i].queueFlags;
            if ((flags & required[type]) != required[type]) {
                continue;
            }
            const int bits = std::popcount(flags);
            const bool replaces =
                bits < bestBits || (bits == bestBits && (families[i].queueCount > bestQueues ||
                                                         (best < taken.size() && taken[best] && !taken[i])));
            if (replaces) {
                best = i;
                bestBits = bits;
                bestQueues = families[i].queueCount;
            }
        }
        choice.family[type] = best;
        if (best < taken.size()) {
            taken[best] = true;
        }
    }
    return choice;
}

}  // namespace rhi
