#include <gtest/gtest.h>

#include <algorithm>

#include "rhi/vulkan/vulkan_queue.h"
#include "vulkan_fixture.h"

namespace rhi::test {
namespace {

TEST(VulkanInterfaceCreation, MissingLoaderIsReportedAndGivesNoInterface) {
    VulkanInterfaceOptions options;
    options.loaderLibrary = "libvulkan-that-does-not-exist.so.1";
    testing::internal::CaptureStderr();
    auto created = createVulkanInterface(options);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(printed, "volkInitialize failed with error code 0xFFFFFFFD.\n");
}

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
