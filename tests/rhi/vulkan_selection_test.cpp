#include "rhi/vulkan/vulkan_selection.h"

#include <gtest/gtest.h>

#include "rhi/vulkan/vulkan_swap_chain.h"

namespace rhi {
namespace {

TEST(VulkanSelection, ApiVersionIsTheLoadersCappedAtOnePointTwo) {
    EXPECT_EQ(requestedApiVersion(VK_MAKE_API_VERSION(0, 1, 2, 198)), VK_MAKE_API_VERSION(0, 1, 2, 0));
    EXPECT_EQ(requestedApiVersion(VK_MAKE_API_VERSION(0, 1, 3, 239)), VK_MAKE_API_VERSION(0, 1, 2, 0));
    EXPECT_EQ(requestedApiVersion(VK_MAKE_API_VERSION(0, 1, 1, 130)), VK_MAKE_API_VERSION(0, 1, 1, 130));
    EXPECT_EQ(requestedApiVersion(VK_MAKE_API_VERSION(0, 1, 0, 61)), std::nullopt);
}

struct DeviceCase {
    const char* name;
    std::vector<PhysicalDeviceCandidate> devices;
    std::string preferred;
    std::optional<size_t> chosen;
};

class DeviceChoice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceChoice, TakesTheFirstOfTheBestTypeUnlessOneIsNamed) {
    EXPECT_EQ(choosePhysicalDevice(GetParam().devices, GetParam().preferred), GetParam().chosen);
}

const PhysicalDeviceCandidate discreteA{"A", VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU};
const PhysicalDeviceCandidate discreteB{"B", VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU};
const PhysicalDeviceCandidate integrated{"I", VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU};
const PhysicalDeviceCandidate cpu{"llvmpipe", VK_PHYSICAL_DEVICE_TYPE_CPU};
const PhysicalDeviceCandidate other{"O", VK_PHYSICAL_DEVICE_TYPE_OTHER};

INSTANTIATE_TEST_SUITE_P(Devices, DeviceChoice,
                         ::testing::Values(DeviceCase{"FirstOfTwoDiscrete", {discreteA, discreteB}, "", 0},
                                           DeviceCase{"NamedSecondDiscrete", {discreteA, discreteB}, "B", 1},
                                           DeviceCase{
                                               "DiscreteBeatsEarlierIntegrated", {integrated, cpu, discreteA}, "", 2},
                                           DeviceCase{"UnknownNameKeepsTheBest", {cpu, integrated}, "missing", 1},
                                           DeviceCase{"NamedCpuBeatsGpu", {discreteA, cpu}, "llvmpipe", 1},
                                           DeviceCase{"OnlyOtherTypeUnnamed", {other}, "", std::nullopt},
                                           DeviceCase{"OtherTypeByName", {other}, "O", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

VkQueueFamilyProperties family(VkQueueFlags flags, uint32_t count) {
    VkQueueFamilyProperties properties{};
    properties.queueFlags = flags;
    properties.queueCount = count;
    return properties;
}

constexpr VkQueueFlags G = VK_QUEUE_GRAPHICS_BIT;
constexpr VkQueueFlags C = VK_QUEUE_COMPUTE_BIT;
constexpr VkQueueFlags T = VK_QUEUE_TRANSFER_BIT;
constexpr VkQueueFlags S = VK_QUEUE_SPARSE_BINDING_BIT;

TEST(VulkanSelection, DedicatedFamiliesServeComputeAndCopy) {
    const QueueFamilyChoice choice =
        chooseQueueFamilies({family(G | C | T | S, 16), family(C | T | S, 8), family(T | S, 2)});
    EXPECT_EQ(choice.family[0], 0u);
    EXPECT_EQ(choice.family[1], 1u);
    EXPECT_EQ(choice.family[2], 2u);
}

TEST(VulkanSelection, OneFamilyServesEveryType) {
    const QueueFamilyChoice choice = chooseQueueFamilies({family(G | C | T, 1)});
    EXPECT_EQ(choice.family[0], 0u);
    EXPECT_EQ(choice.family[1], 0u);
    EXPECT_EQ(choice.family[2], 0u);
}

TEST(VulkanSelection, EqualFamiliesPreferOneNotTakenYet) {
    // Two identical general families: graphics takes the first and compute moves to the second
    // rather than share; for copy both are taken, so the first stays.
    const QueueFamilyChoice choice = chooseQueueFamilies({family(G | C | T, 4), family(G | C | T, 4)});
    EXPECT_EQ(choice.family[0], 0u);
    EXPECT_EQ(choice.family[1], 1u);
    EXPECT_EQ(choice.family[2], 0u);
}

TEST(VulkanSelection, SwapChainImageCountStaysWithinTheSurfaceLimits) {
    VkSurfaceCapabilitiesKHR capabilities{};
    capabilities.minImageCount = 2;
    capabilities.maxImageCount = 3;
    EXPECT_EQ(clampSwapChainImageCount(4, capabilities), 3u);
    EXPECT_EQ(clampSwapChainImageCount(1, capabilities), 2u);
    capabilities.maxImageCount = 0;  // no maximum reported
    EXPECT_EQ(clampSwapChainImageCount(4, capabilities), 2u);
}

}  // namespace
}  // namespace rhi
