#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "rhi/vulkan/vulkan_queue.h"
#include "vulkan_fixture.h"

namespace rhi::test {
namespace {

using VulkanDeviceTest = VulkanTest;

TEST_F(VulkanDeviceTest, InterfaceListsTheDriversDevicesAndTakesSpirv) {
    EXPECT_EQ(vulkanInterface->getCapabilities().shaderFormat, RenderShaderFormat::SPIRV);
    const auto& names = vulkanInterface->getDeviceNames();
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), device->getDescription().name), names.end());
    EXPECT_EQ(vulkanInterface->appInfo.apiVersion, VK_MAKE_API_VERSION(0, 1, 2, 0))
        << "this machine's loader is 1.3, which is capped";
}

TEST_F(VulkanDeviceTest, DescriptionComesFromTheChosenPhysicalDevice) {
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(vulkanDevice->physicalDevice, &properties);
    const RenderDeviceDescription& description = device->getDescription();
    EXPECT_EQ(description.name, properties.deviceName);
    EXPECT_EQ(description.vendorId, properties.vendorID);
    EXPECT_EQ(description.driverVersion, properties.driverVersion);
    if (properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU) {
        EXPECT_EQ(description.type, RenderDeviceType::CPU);
    }
}

TEST_F(VulkanDeviceTest, CapabilitiesTellTheTruthAboutTheDriver) {
    VkPhysicalDeviceDescriptorIndexingFeatures indexing{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DESCRIPTOR_INDEXING_FEATURES};
    VkPhysicalDeviceFeatures2 features{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2};
    features.pNext = &indexing;
    vkGetPhysicalDeviceFeatures2(vulkanDevice->physicalDevice, &features);
    uint32_t count = 0;
    vkEnumerateDeviceExtensionProperties(vulkanDevice->physicalDevice, nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> extensions(count);
    vkEnumerateDeviceExtensionProperties(vulkanDevice->physicalDevice, nullptr, &count, extensions.data());
    auto has = [&](const char* name) {
        return std::any_of(extensions.begin(), extensions.end(),
                           [&](const VkExtensionProperties& e) { return std::strcmp(e.extensionName, name) == 0; });
    };

    const RenderDeviceCapabilities& capabilities = device->getCapabilities();
    const bool fullIndexing = indexing.descriptorBindingPartiallyBound && indexing.runtimeDescriptorArray &&
                              indexing.descriptorBindingVariableDescriptorCount;
    EXPECT_EQ(capabilities.descriptorIndexing, has("VK_EXT_descriptor_indexing") && fullIndexing);
    EXPECT_EQ(capabilities.displayTiming, has("VK_GOOGLE_display_timing"));
    if (!has("VK_KHR_present_wait")) {
        EXPECT_FALSE(capabilities.presentWait);
    }
    if (!has("VK_EXT_sample_locations")) {
        EXPECT_FALSE(capabilities.sampleLocations);
    }
    if (!has("VK_KHR_ray_tracing_pipeline")) {
        EXPECT_FALSE(capabilities.raytracing);
    }
    EXPECT_EQ(capabilities.geometryShader, features.features.geometryShader == VK_TRUE);
    EXPECT_EQ(capabilities.maxTextureSize, vulkanDevice->physicalDeviceProperties.limits.maxImageDimension2D);
    EXPECT_EQ(capabilities.maxColorAttachments, vulkanDevice->physicalDeviceProperties.limits.maxColorAttachments);
    EXPECT_TRUE(capabilities.dynamicDepthBias);
    EXPECT_TRUE(capabilities.triangleFan);
    EXPECT_TRUE(capabilities.regionResolve);
    EXPECT_FALSE(capabilities.programmableSamplePositions);
    EXPECT_FALSE(capabilities.raytracingStateUpdate);
    EXPECT_EQ(vulkanDevice->nullBuffer != nullptr, !vulkanDevice->nullDescriptorSupported);
}

TEST_F(VulkanDeviceTest, LavapipeLacksTheFeaturesTheRendererMustWorkAround) {
    if (device->getDescription().name.rfind("llvmpipe", 0) != 0) {
        GTEST_SKIP() << "not the CPU driver";
    }
    const RenderDeviceCapabilities& capabilities = device->getCapabilities();
    EXPECT_FALSE(capabilities.descriptorIndexing);
    EXPECT_FALSE(capabilities.presentWait);
    EXPECT_FALSE(capabilities.displayTiming);
    EXPECT_FALSE(capabilities.sampleLocations);
    EXPECT_FALSE(capabilities.raytracing);
    EXPECT_FALSE(capabilities.uma) << "a CPU device is not an integrated GPU";
}

TEST_F(VulkanDeviceTest, RaytracingObjectsAreInvalidRatherThanNull) {
    // The software driver has no ray tracing: what is asked of it is handed out, invalid.
    EXPECT_FALSE(device->getCapabilities().raytracing);
    auto pipeline = device->createRaytracingPipeline(RenderRaytracingPipelineDesc{}, nullptr);
    RenderAccelerationStructureDesc structureDesc;
    structureDesc.type = RenderAccelerationStructureType::BOTTOM_LEVEL;
    auto structure = device->createAccelerationStructure(structureDesc);
    ASSERT_NE(pipeline, nullptr);
    EXPECT_FALSE(pipeline->isValid());
    EXPECT_NE(pipeline->getStatus(), 0u);
    ASSERT_NE(structure, nullptr);
    EXPECT_FALSE(structure->isValid());
}

// A driver that offers ray tracing, made of this one: the two extensions and their features are
// added to what it reports and taken out again before the device is created.
namespace fake_raytracing {

PFN_vkEnumerateDeviceExtensionProperties realEnumerate;
PFN_vkGetPhysicalDeviceFeatures2 realFeatures;
PFN_vkCreateDevice realCreateDevice;
bool sawRaytracingFeatures = false;
const char* const extensions[] = {"VK_KHR_ray_tracing_pipeline", "VK_KHR_acceleration_structure"};

bool isRaytracing(const char* name) {
    return std::strcmp(name, extensions[0]) == 0 || std::strcmp(name, extensions[1]) == 0;
}

VkResult VKAPI_CALL enumerate(VkPhysicalDevice device, const char* layer, uint32_t* count,
                              VkExtensionProperties* properties) {
    uint32_t realCount = 0;
    realEnumerate(device, layer, &realCount, nullptr);
    std::vector<VkExtensionProperties> all(realCount);
    realEnumerate(device, layer, &realCount, all.data());
    for (const char* name : extensions) {
        VkExtensionProperties added{};
        std::strcpy(added.extensionName, name);
        all.push_back(added);
    }
    if (properties != nullptr) {
        std::copy_n(all.begin(), std::min<size_t>(*count, all.size()), properties);
    }
    *count = static_cast<uint32_t>(all.size());
    return VK_SUCCESS;
}

void VKAPI_CALL features(VkPhysicalDevice device, VkPhysicalDeviceFeatures2* queried) {
    // The real driver must not see records of extensions it lacks.
    std::vector<VkBaseOutStructure*> raytracing;
    auto* link = reinterpret_cast<VkBaseOutStructure*>(queried);
    while (link->pNext != nullptr) {
        const VkStructureType type = link->pNext->sType;
        if (type == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_FEATURES_KHR ||
            type == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ACCELERATION_STRUCTURE_FEATURES_KHR) {
            raytracing.push_back(link->pNext);
            link->pNext = link->pNext->pNext;
        } else {
            link = link->pNext;
        }
    }
    realFeatures(device, queried);
    for (VkBaseOutStructure* record : raytracing) {
        if (record->sType == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_FEATURES_KHR) {
            reinterpret_cast<VkPhysicalDeviceRayTracingPipelineFeaturesKHR*>(record)->rayTracingPipeline = VK_TRUE;
        } else {
            reinterpret_cast<VkPhysicalDeviceAccelerationStructureFeaturesKHR*>(record)->accelerationStructure =
                VK_TRUE;
        }
        record->pNext = link->pNext;
        link->pNext = record;
    }
}

VkResult VKAPI_CALL createDevice(VkPhysicalDevice device, const VkDeviceCreateInfo* info,
                                 const VkAllocationCallbacks* allocator, VkDevice* created) {
    std::vector<const char*> names;
    for (uint32_t i = 0; i < info->enabledExtensionCount; i++) {
        if (!isRaytracing(info->ppEnabledExtensionNames[i])) {
            names.push_back(info->ppEnabledExtensionNames[i]);
        }
    }
    VkDeviceCreateInfo stripped = *info;
    stripped.enabledExtensionCount = static_cast<uint32_t>(names.size());
    stripped.ppEnabledExtensionNames = names.data();
    // The records are the device's own, alive for this call; the ray tracing ones are unlinked.
    auto* link = reinterpret_cast<VkBaseOutStructure*>(&stripped);
    while (link->pNext != nullptr) {
        const VkStructureType type = link->pNext->sType;
        if (type == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_FEATURES_KHR ||
            type == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ACCELERATION_STRUCTURE_FEATURES_KHR) {
            sawRaytracingFeatures = true;
            link->pNext = link->pNext->pNext;
        } else {
            link = link->pNext;
        }
    }
    return realCreateDevice(device, &stripped, allocator, created);
}

}  // namespace fake_raytracing

using VulkanDeviceWithoutDeviceTest = VulkanTestWithoutDevice;

TEST_F(VulkanDeviceWithoutDeviceTest, ADriverWithRayTracingGetsTheRaytracingCapability) {
    fake_raytracing::realEnumerate = vkEnumerateDeviceExtensionProperties;
    fake_raytracing::realFeatures = vkGetPhysicalDeviceFeatures2;
    fake_raytracing::realCreateDevice = vkCreateDevice;
    vkEnumerateDeviceExtensionProperties = fake_raytracing::enumerate;
    vkGetPhysicalDeviceFeatures2 = fake_raytracing::features;
    vkCreateDevice = fake_raytracing::createDevice;
    openDevice();
    vkEnumerateDeviceExtensionProperties = fake_raytracing::realEnumerate;
    vkGetPhysicalDeviceFeatures2 = fake_raytracing::realFeatures;
    vkCreateDevice = fake_raytracing::realCreateDevice;
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(fake_raytracing::sawRaytracingFeatures) << "the driver's features are enabled";
    EXPECT_TRUE(device->getCapabilities().raytracing);
}

TEST_F(VulkanDeviceTest, PreferredNameSelectsItAndUnknownNameFallsBack) {
    const std::string name = device->getDescription().name;
    auto named = vulkanInterface->createDevice(name);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getDescription().name, name);
    named.reset();
    auto fallback = vulkanInterface->createDevice("No Such GPU 9000");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->getDescription().name, name);
}

TEST_F(VulkanDeviceTest, SampleCountsSplitDepthFromColour) {
    const VkPhysicalDeviceLimits& limits = vulkanDevice->physicalDeviceProperties.limits;
    EXPECT_EQ(device->getSampleCountsSupported(RenderFormat::D32_FLOAT), limits.framebufferDepthSampleCounts);
    EXPECT_EQ(device->getSampleCountsSupported(RenderFormat::D16_UNORM), limits.framebufferDepthSampleCounts);
    EXPECT_EQ(device->getSampleCountsSupported(RenderFormat::R8G8B8A8_UNORM), limits.framebufferColorSampleCounts);
    EXPECT_EQ(device->getSampleCountsSupported(static_cast<RenderFormat>(200)), limits.framebufferColorSampleCounts);
    EXPECT_NE(device->getSampleCountsSupported(RenderFormat::R8G8B8A8_UNORM) & 1u, 0u);
}

TEST_F(VulkanDeviceTest, VirtualQueuesGoToTheLeastLoadedRealQueue) {
    // Give the direct family four real queue records, as a GPU would have; nothing is submitted.
    const uint32_t family = vulkanDevice->queueFamilyIndices[0];
    std::vector<VulkanQueueRecord> saved = std::move(vulkanDevice->queues[family]);
    vulkanDevice->queues[family] = std::vector<VulkanQueueRecord>(4);
    {
        std::vector<std::unique_ptr<RenderCommandQueue>> queues;
        std::vector<uint32_t> indices;
        for (int i = 0; i < 5; i++) {
            queues.push_back(device->createCommandQueue(RenderCommandListType::DIRECT));
            indices.push_back(static_cast<VulkanCommandQueue*>(queues.back().get())->queueIndex);
        }
        EXPECT_EQ(indices, (std::vector<uint32_t>{0, 1, 2, 3, 0}));
        queues[1].reset();
        auto next = device->createCommandQueue(RenderCommandListType::DIRECT);
        EXPECT_EQ(static_cast<VulkanCommandQueue*>(next.get())->queueIndex, 1u);
    }
    vulkanDevice->queues[family] = std::move(saved);
}

}  // namespace
}  // namespace rhi::test
