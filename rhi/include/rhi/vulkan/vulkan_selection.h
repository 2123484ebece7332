// The choices made while opening a Vulkan device, kept apart from the driver so that every rule
// can be checked against any set of devices and queue families.
#pragma once

#include <volk.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rhi/render_types.h"

namespace rhi {

inline constexpr uint32_t minimumVulkanVersion = VK_MAKE_API_VERSION(0, 1, 1, 0);
inline constexpr uint32_t maximumVulkanVersion = VK_MAKE_API_VERSION(0, 1, 2, 0);

// The API version to request from a loader of the given version; nullopt below 1.1.
std::optional<uint32_t> requestedApiVersion(uint32_t loaderVersion);

struct PhysicalDeviceCandidate {
    std::string name;
    VkPhysicalDeviceType type = VK_PHYSICAL_DEVICE_TYPE_OTHER;
};

// Index of the device to open: the first of the best type, unless one carries the preferred name.
std::optional<size_t> choosePhysicalDevice(const std::vector<PhysicalDeviceCandidate>& devices,
                                           const std::string& preferredName);

RenderDeviceType toRenderDeviceType(VkPhysicalDeviceType type);

// Queue family per command-list type, indexed DIRECT, COMPUTE, COPY.
struct QueueFamilyChoice {
    uint32_t family[3] = {};
};

QueueFamilyChoice chooseQueueFamilies(const std::vector<VkQueueFamilyProperties>& families);

}  // namespace rhi
