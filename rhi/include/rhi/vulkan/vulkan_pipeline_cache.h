// The pipeline cache file: {u64 data size, u64 FNV-1a 64 of the data}, then the data that
// vkGetPipelineCacheData returned, little-endian.
#pragma once

#include <volk.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace rhi {

uint64_t fnv1a64(const uint8_t* data, size_t size);

std::vector<uint8_t> encodePipelineCacheFile(const std::vector<uint8_t>& cacheData);

// The cache data of a file, when it is whole, unchanged and was made by this very driver and
// device; nullopt for anything else, so a damaged or foreign file is never given to the driver.
std::optional<std::vector<uint8_t>> decodePipelineCacheFile(const std::vector<uint8_t>& file,
                                                            const VkPhysicalDeviceProperties& device);

}  // namespace rhi
