#include <gtest/gtest.h>

#include "gpu_memory/allocator.h"

namespace gpu_memory {
namespace {

constexpr VkMemoryPropertyFlags LOCAL = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
constexpr VkMemoryPropertyFlags VISIBLE = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
constexpr VkMemoryPropertyFlags COHERENT = VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
constexpr VkMemoryPropertyFlags CACHED = VK_MEMORY_PROPERTY_HOST_CACHED_BIT;
constexpr VkMemoryPropertyFlags LAZY = VK_MEMORY_PROPERTY_LAZILY_ALLOCATED_BIT;

// A typical discrete GPU: 0 VRAM, 1 system write-combined, 2 system cached, 3 resizable BAR,
// 4 lazily allocated VRAM.
VkPhysicalDeviceMemoryProperties discreteGpu() {
    VkPhysicalDeviceMemoryProperties properties{};
    const VkMemoryPropertyFlags types[] = {LOCAL, VISIBLE | COHERENT, VISIBLE | COHERENT | CACHED,
                                           LOCAL | VISIBLE | COHERENT, LOCAL | LAZY};
    properties.memoryTypeCount = 5;
    for (uint32_t i = 0; i < 5; i++) {
        properties.memoryTypes[i].propertyFlags = types[i];
    }
    return properties;
}

struct RankCase {
    const char* name;
    AllocationFlags flags;
    VkMemoryPropertyFlags required;
    uint32_t typeBits;
    int expectedFirst;  // -1: nothing fits
};

class MemoryTypeRank : public ::testing::TestWithParam<RankCase> {};

TEST_P(MemoryTypeRank, PicksTheBestAllowedType) {
    const RankCase& c = GetParam();
    AllocationCreateInfo info;
    info.flags = c.flags;
    info.requiredFlags = c.required;
    const auto ranked = rankMemoryTypes(discreteGpu(), c.typeBits, info);
    if (c.expectedFirst < 0) {
        EXPECT_TRUE(ranked.empty());
        return;
    }
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(ranked.front(), static_cast<uint32_t>(c.expectedFirst));
    if ((c.required & LAZY) == 0) {
        for (uint32_t type : ranked) {
            EXPECT_NE(type, 4u) << "lazily allocated memory is never chosen unasked";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, MemoryTypeRank,
    ::testing::Values(RankCase{"GpuOnly", 0, 0, 0x1F, 0},
                      RankCase{"Upload", AllocationFlag::HOST_ACCESS_SEQUENTIAL_WRITE, 0, 0x1F, 1},
                      RankCase{"Readback", AllocationFlag::HOST_ACCESS_RANDOM, 0, 0x1F, 2},
                      RankCase{"GpuUpload", AllocationFlag::HOST_ACCESS_SEQUENTIAL_WRITE, LOCAL | VISIBLE, 0x1F, 3},
                      RankCase{"GpuOnlyPrefersVisibleVramToSystemMemory", 0, 0, 0x0E, 3},
                      RankCase{"UploadOnlyVramAllowed", AllocationFlag::HOST_ACCESS_SEQUENTIAL_WRITE, 0, 0x01, -1},
                      RankCase{"LazyOnlyWhenRequired", 0, LAZY, 0x1F, 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gpu_memory
