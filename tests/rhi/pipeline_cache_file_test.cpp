#include <gtest/gtest.h>

#include <cstring>

#include "rhi/vulkan/vulkan_pipeline_cache.h"

namespace rhi {
namespace {

VkPhysicalDeviceProperties deviceProperties() {
    VkPhysicalDeviceProperties properties{};
    properties.vendorID = 0x10005;
    properties.deviceID = 0x42;
    for (uint32_t i = 0; i < VK_UUID_SIZE; i++) {
        properties.pipelineCacheUUID[i] = static_cast<uint8_t>(i * 7);
    }
    return properties;
}

// Cache data as a driver would write it: its header, then some payload.
std::vector<uint8_t> cacheDataFor(const VkPhysicalDeviceProperties& device, size_t payload = 40) {
    std::vector<uint8_t> data(32 + payload);
    const uint32_t header[4] = {32, VK_PIPELINE_CACHE_HEADER_VERSION_ONE, device.vendorID, device.deviceID};
    std::memcpy(data.data(), header, sizeof(header));
    std::memcpy(data.data() + 16, device.pipelineCacheUUID, VK_UUID_SIZE);
    for (size_t i = 32; i < data.size(); i++) {
        data[i] = static_cast<uint8_t>(i);
    }
    return data;
}

TEST(PipelineCacheFile, HashIsStandardFnv1a64) {
    EXPECT_EQ(fnv1a64(nullptr, 0), 0xcbf29ce484222325ull);
    const uint8_t a = 'a';
    EXPECT_EQ(fnv1a64(&a, 1), 0xaf63dc4c8601ec8cull);
}

TEST(PipelineCacheFile, HeaderHoldsSizeAndHashLittleEndian) {
    const auto data = cacheDataFor(deviceProperties());
    const auto file = encodePipelineCacheFile(data);
    ASSERT_EQ(file.size(), 16 + data.size());
    uint64_t size = 0;
    uint64_t hash = 0;
    for (int i = 7; i >= 0; i--) {
        size = size << 8 | file[i];
        hash = hash << 8 | file[8 + i];
    }
    EXPECT_EQ(size, data.size());
    EXPECT_EQ(hash, fnv1a64(data.data(), data.size()));
}

TEST(PipelineCacheFile, RoundTripsOnTheSameDevice) {
    const auto data = cacheDataFor(deviceProperties());
    EXPECT_EQ(decodePipelineCacheFile(encodePipelineCacheFile(data), deviceProperties()), data);
}

TEST(PipelineCacheFile, RejectsDamagedOrForeignFiles) {
    const VkPhysicalDeviceProperties device = deviceProperties();
    const auto good = encodePipelineCacheFile(cacheDataFor(device));
    VkPhysicalDeviceProperties otherDevice = device;
    otherDevice.pipelineCacheUUID[3] ^= 1;
    VkPhysicalDeviceProperties otherVendor = device;
    otherVendor.vendorID = 0x10de;

    auto truncated = good;
    truncated.resize(good.size() - 1);
    auto flipped = good;
    flipped[40] ^= 0xFF;  // inside the cache data
    auto wrongSize = good;
    wrongSize[0] ^= 1;
    const std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 16);

    EXPECT_FALSE(decodePipelineCacheFile({}, device));
    EXPECT_FALSE(decodePipelineCacheFile(headerOnly, device));
    EXPECT_FALSE(decodePipelineCacheFile(truncated, device));
    EXPECT_FALSE(decodePipelineCacheFile(flipped, device));
    EXPECT_FALSE(decodePipelineCacheFile(wrongSize, device));
    EXPECT_FALSE(decodePipelineCacheFile(good, otherDevice));
    EXPECT_FALSE(decodePipelineCacheFile(good, otherVendor));
    EXPECT_FALSE(decodePipelineCacheFile(encodePipelineCacheFile(std::vector<uint8_t>(20, 0)), device))
        << "data shorter than Vulkan's own header";
}

}  // namespace
}  // namespace rhi
