#include "rhi/vulkan/vulkan_device.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "rhi/vulkan/vulkan_raytracing.h"
#include "rhi/vulkan/vulkan_resources.h"
#include "rhi/vulkan/vulkan_selection.h"
#include "vulkan_report.h"

namespace rhi {

namespace {

const std::vector<const char*> requiredDeviceExtensions = {VK_KHR_SWAPCHAIN_EXTENSION_NAME};

const std::unordered_set<std::string> optionalDeviceExtensions = {
    "VK_EXT_descriptor_indexing",
    "VK_EXT_scalar_block_layout",
    "VK_EXT_robustness2",
    "VK_KHR_buffer_device_address",
    "VK_KHR_sampler_mirror_clamp_to_edge",
    "VK_KHR_acceleration_structure",
    "VK_KHR_ray_tracing_pipeline",
    "VK_KHR_pipeline_library",
    "VK_KHR_deferred_host_operations",
    "VK_EXT_sample_locations",
    "VK_EXT_load_store_op_none",
    "VK_KHR_present_id",
    "VK_KHR_present_wait",
    "VK_GOOGLE_display_timing",
    "VK_KHR_portability_subset",
};

constexpr uint32_t maxQueuesPerFamily = 4;

// Appends a feature record to a pNext chain.
template <typename T>
void chain(void**& tail, T& record) {
    *tail = &record;
    tail = &record.pNext;
}

}  // namespace

VulkanDevice::VulkanDevice(VulkanInterface* renderInterface, const std::string& preferredDeviceName,
                           const VulkanDeviceOptions& options)
    : renderInterface(renderInterface), pipelineCachePath(options.pipelineCachePath) {
    if (!choosePhysicalDevice(preferredDeviceName) || !createLogicalDevice()) {
        return;
    }
    createPipelineCache();
}

VulkanDevice::~VulkanDevice() {
    nullBuffer.reset();
    allocator.reset();
    if (vk != VK_NULL_HANDLE) {
        requestPipelineCacheSave(true);
        if (pipelineCache != VK_NULL_HANDLE) {
            vkDestroyPipelineCache(vk, pipelineCache, nullptr);
        }
        vkDestroyDevice(vk, nullptr);
    }
}

bool VulkanDevice::choosePhysicalDevice(const std::string& preferredDeviceName) {
    uint32_t count = 0;
    vkEnumeratePhysicalDevices(renderInterface->instance, &count, nullptr);
    std::vector<VkPhysicalDevice> devices(count);
    vkEnumeratePhysicalDevices(renderInterface->instance, &count, devices.data());
    if (devices.empty()) {
        std::fprintf(stderr, "Unable to find devices that support Vulkan.\n");
        return false;
    }
    std::vector<PhysicalDeviceCandidate> candidates;
    std::vector<VkPhysicalDeviceProperties> properties(devices.size());
    for (size_t i = 0; i < devices.size(); i++) {
        vkGetPhysicalDeviceProperties(devices[i], &properties[i]);
        candidates.push_back({properties[i].deviceName, properties[i].deviceType});
    }
    const std::optional<size_t> chosen = rhi::choosePhysicalDevice(candidates, preferredDeviceName);
    if (!chosen) {
        std::fprintf(stderr, "Unable to find a device with the required features.\n");
        return false;
    }
    physicalDevice = devices[*chosen];
    physicalDeviceProperties = properties[*chosen];
    description.name = physicalDeviceProperties.deviceName;
    description.type = toRenderDeviceType(physicalDeviceProperties.deviceType);
    description.vendorId = physicalDeviceProperties.vendorID;
    description.driverVersion = physicalDeviceProperties.driverVersion;
    return true;
}

bool VulkanDevice::createLogicalDevice() {
    uint32_t count = 0;
    vkEnumerateDeviceExtensionProperties(physicalDevice, nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> available(count);
    vkEnumerateDeviceExtensionProperties(physicalDevice, nullptr, &count, available.data());
    std::unordered_set<std::string> missing(requiredDeviceExtensions.begin(), requiredDeviceExtensions.end());
    std::unordered_set<std::string> supported;
    for (const VkExtensionProperties& extension : available) {
        missing.erase(extension.extensionName);
        if (optionalDeviceExtensions.count(extension.extensionName) != 0) {
            supported.insert(extension.extensionName);
        }
    }
    if (!missing.empty()) {
        for (const std::string& name : missing) {
            std::fprintf(stderr, "Missing required extension: %s.\n", name.c_str());
        }
        std::fprintf(stderr, "Unable to create device. Required extensions are missing.\n");
        return false;
    }
    auto has = [&](const char* name) { return supported.count(name) != 0; };

    VkPhysicalDeviceDescriptorIndexingFeatures descriptorIndexing{
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DESCRIPTOR_INDEXING_FEATURES};
    VkPhysicalDeviceScalarBlockLayoutFeatures scalarBlockLayout{
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SCALAR_BLOCK_LAYOUT_FEATURES};
    VkPhysicalDevicePresentIdFeaturesKHR presentId{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PRESENT_ID_FEATURES_KHR};
    VkPhysicalDevicePresentWaitFeaturesKHR presentWait{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PRESENT_WAIT_FEATURES_KHR};
    VkPhysicalDeviceRobustness2FeaturesEXT robustness2{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ROBUSTNESS_2_FEATURES_EXT};
    VkPhysicalDeviceBufferDeviceAddressFeatures bufferDeviceAddress{
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_BUFFER_DEVICE_ADDRESS_FEATURES};
    VkPhysicalDeviceRayTracingPipelineFeaturesKHR rayTracingPipeline{
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_FEATURES_KHR};
    VkPhysicalDeviceAccelerationStructureFeaturesKHR accelerationStructure{
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ACCELERATION_STRUCTURE_FEATURES_KHR};
    const bool presentWaitExtensions = has("VK_KHR_present_id") && has("VK_KHR_present_wait");
    const bool rayTracingExtensions = has("VK_KHR_ray_tracing_pipeline") && has("VK_KHR_acceleration_structure");

    VkPhysicalDeviceFeatures2 features{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2};
    void** tail = &features.pNext;
    if (has("VK_EXT_descriptor_indexing"))
        chain(tail, descriptorIndexing);
    if (has("VK_EXT_scalar_block_layout"))
        chain(tail, scalarBlockLayout);
    if (presentWaitExtensions) {
        chain(tail, presentId);
        chain(tail, presentWait);
    }
    if (has("VK_EXT_robustness2"))
        chain(tail, robustness2);
    if (has("VK_KHR_buffer_device_address"))
        chain(tail, bufferDeviceAddress);
    if (rayTracingExtensions) {
        chain(tail, rayTracingPipeline);
        chain(tail, accelerationStructure);
    }
    vkGetPhysicalDeviceFeatures2(physicalDevice, &features);

    if (has("VK_EXT_sample_locations")) {
        sampleLocationProperties = {VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SAMPLE_LOCATIONS_PROPERTIES_EXT};
        VkPhysicalDeviceProperties2 properties{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2};
        properties.pNext = &sampleLocationProperties;
        vkGetPhysicalDeviceProperties2(physicalDevice, &properties);
        sampleLocationProperties.pNext = nullptr;
    }

    // Only what the driver reported as working is passed on; each record keeps every member.
    void* enabled = nullptr;
    void** enabledTail = &enabled;
    auto pass = [&](auto& record) {
        record.pNext = nullptr;
        chain(enabledTail, record);
    };
    // Acceleration structures and binding tables are addressed by device address.
    capabilities.raytracing = rayTracingExtensions && rayTracingPipeline.rayTracingPipeline &&
                              accelerationStructure.accelerationStructure && has("VK_KHR_buffer_device_address") &&
                              bufferDeviceAddress.bufferDeviceAddress;
    if (capabilities.raytracing) {
        pass(rayTracingPipeline);
        pass(accelerationStructure);
        rayTracingProperties = {VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_PROPERTIES_KHR};
        VkPhysicalDeviceProperties2 properties{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2};
        properties.pNext = &rayTracingProperties;
        vkGetPhysicalDeviceProperties2(physicalDevice, &properties);
        rayTracingProperties.pNext = nullptr;
    }
    capabilities.descriptorIndexing =
        has("VK_EXT_descriptor_indexing") && descriptorIndexing.descriptorBindingPartiallyBound &&
        descriptorIndexing.descriptorBindingVariableDescriptorCount && descriptorIndexing.runtimeDescriptorArray;
    if (capabilities.descriptorIndexing)
        pass(descriptorIndexing);
    capabilities.scalarBlockLayout = has("VK_EXT_scalar_block_layout") && scalarBlockLayout.scalarBlockLayout;
    if (capabilities.scalarBlockLayout)
        pass(scalarBlockLayout);
    capabilities.presentWait = presentWaitExtensions && presentId.presentId && presentWait.presentWait;
    if (capabilities.presentWait) {
        pass(presentId);
        pass(presentWait);
    }
    nullDescriptorSupported = has("VK_EXT_robustness2") && robustness2.nullDescriptor;
    if (nullDescriptorSupported)
        pass(robustness2);
    capabilities.bufferDeviceAddress = has("VK_KHR_buffer_device_address") && bufferDeviceAddress.bufferDeviceAddress;
    if (capabilities.bufferDeviceAddress)
        pass(bufferDeviceAddress);

    count = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(physicalDevice, &count, nullptr);
    std::vector<VkQueueFamilyProperties> families(count);
    vkGetPhysicalDeviceQueueFamilyProperties(physicalDevice, &count, families.data());
    const QueueFamilyChoice familyChoice = chooseQueueFamilies(families);
    static const float priorities[maxQueuesPerFamily] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<VkDeviceQueueCreateInfo> queueInfos;
    for (uint32_t type = 0; type < 3; type++) {
        const uint32_t family = familyChoice.family[type];
        queueFamilyIndices[type] = family;
        if (queues.count(family) != 0 || family >= families.size()) {
            continue;
        }
        VkDeviceQueueCreateInfo queueInfo{VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO};
        queueInfo.queueFamilyIndex = family;
        queueInfo.queueCount = std::min(families[family].queueCount, maxQueuesPerFamily);
        queueInfo.pQueuePriorities = priorities;
        queueInfos.push_back(queueInfo);
        queues[family].resize(queueInfo.queueCount);
    }

    std::vector<const char*> extensions(requiredDeviceExtensions.begin(), requiredDeviceExtensions.end());
    for (const std::string& name : supported) {
        extensions.push_back(name.c_str());
    }
    VkDeviceCreateInfo createInfo{VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO};
    createInfo.pNext = enabled;
    createInfo.queueCreateInfoCount = static_cast<uint32_t>(queueInfos.size());
    createInfo.pQueueCreateInfos = queueInfos.data();
    createInfo.enabledExtensionCount = static_cast<uint32_t>(extensions.size());
    createInfo.ppEnabledExtensionNames = extensions.data();
    createInfo.pEnabledFeatures = &features.features;
    const VkResult result = vkCreateDevice(physicalDevice, &createInfo, nullptr, &vk);
    if (result != VK_SUCCESS) {
        vk = VK_NULL_HANDLE;
        reportFailure("vkCreateDevice", result);
        return false;
    }
    for (auto& [family, records] : queues) {
        for (uint32_t i = 0; i < records.size(); i++) {
            vkGetDeviceQueue(vk, family, i, &records[i].queue);
        }
    }

    gpu_memory::AllocatorCreateInfo allocatorInfo;
    allocatorInfo.physicalDevice = physicalDevice;
    allocatorInfo.device = vk;
    allocatorInfo.bufferDeviceAddress = capabilities.bufferDeviceAddress;
    allocator = std::make_unique<gpu_memory::Allocator>(allocatorInfo);

    capabilities.geometryShader = features.features.geometryShader;
    capabilities.dualSourceBlending = features.features.dualSrcBlend;
    capabilities.independentBlending = features.features.independentBlend;
    capabilities.samplerMirrorClampToEdge = has("VK_KHR_sampler_mirror_clamp_to_edge");
    capabilities.displayTiming = has("VK_GOOGLE_display_timing");
    loadStoreOpNoneSupported = has("VK_EXT_load_store_op_none");
    fillCapabilities();

    if (!nullDescriptorSupported) {
        RenderBufferDesc nullDesc;
        nullDesc.size = 16;
        nullDesc.heapType = RenderHeapType::DEFAULT;
        nullDesc.flags = RenderBufferFlag::VERTEX;
        nullBuffer = std::make_unique<VulkanBuffer>(this, nullptr, nullDesc);
    }
    return true;
}

void VulkanDevice::fillCapabilities() {
    const VkPhysicalDeviceMemoryProperties& memory = allocator->memoryProperties();
    for (uint32_t i = 0; i < memory.memoryHeapCount; i++) {
        if ((memory.memoryHeaps[i].flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) != 0) {
            description.dedicatedVideoMemory = std::max(description.dedicatedVideoMemory, memory.memoryHeaps[i].size);
        }
    }
    bool sharedMemoryType = false;
    for (uint32_t i = 0; i < memory.memoryTypeCount; i++) {
        constexpr VkMemoryPropertyFlags both =
            VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT | VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
        sharedMemoryType = sharedMemoryType || (memory.memoryTypes[i].propertyFlags & both) == both;
    }
    const VkPhysicalDeviceLimits& limits = physicalDeviceProperties.limits;
    capabilities.raytracingStateUpdate = false;
    capabilities.sampleLocations = sampleLocationProperties.sampleLocationSampleCounts != 0;
    capabilities.regionResolve = true;
    capabilities.programmableSamplePositions = false;
    capabilities.maxColorAttachments = limits.maxColorAttachments;
    capabilities.maxTextureSize = limits.maxImageDimension2D;
    capabilities.preferHDR = description.dedicatedVideoMemory > 0x20000000ull;
    capabilities.dynamicDepthBias = true;
    capabilities.triangleFan = true;
    capabilities.uma =
        physicalDeviceProperties.deviceType == VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU && sharedMemoryType;
    capabilities.gpuUploadHeap = capabilities.uma;
}

RenderSampleCounts VulkanDevice::getSampleCountsSupported(RenderFormat format) const {
    const VkPhysicalDeviceLimits& limits = physicalDeviceProperties.limits;
    return formatIsDepth(format) ? limits.framebufferDepthSampleCounts : limits.framebufferColorSampleCounts;
}

}  // namespace rhi
