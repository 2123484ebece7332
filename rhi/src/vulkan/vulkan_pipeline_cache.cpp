#include "rhi/vulkan/vulkan_pipeline_cache.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>

#include "platform/files.h"
#include "rhi/vulkan/vulkan_device.h"
#include "vulkan_report.h"

namespace rhi {

namespace {

constexpr size_t fileHeaderSize = 16;
constexpr uint64_t minimumCacheSize = 32;  // Vulkan's own cache header
constexpr uint64_t maximumCacheSize = 0x8000000;
constexpr uint64_t saveIntervalNs = 29'999'999'999ull;

void putU64(std::vector<uint8_t>& out, uint64_t value) {
    for (int i = 0; i < 8; i++) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

uint64_t getU64(const uint8_t* in) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; i--) {
        value = (value << 8) | in[i];
    }
    return value;
}

uint32_t getU32(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

uint64_t steadyNowNs() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// The cache file; nothing when none can be opened. One that fails midway or is larger than any
// cache reads as empty, which the decoder refuses as it refuses every damaged file.
std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    platform::FileReadFailure failure;
    auto bytes = platform::read_file(path, fileHeaderSize + maximumCacheSize, &failure);
    if (!bytes && failure.step != platform::FileReadFailure::Step::Open) {
        return std::vector<uint8_t>{};
    }
    return bytes;
}

// Through a temporary of its own beside the file: two programs saving their caches at once never
// write into one temporary, and a crash leaves the old cache or the new one.
bool writeFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
    return static_cast<bool>(platform::write_file_durably(path, std::as_bytes(std::span{bytes.data(), bytes.size()})));
}

}  // namespace

uint64_t fnv1a64(const uint8_t* data, size_t size) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; i++) {
        hash ^= data[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::vector<uint8_t> encodePipelineCacheFile(const std::vector<uint8_t>& cacheData) {
    std::vector<uint8_t> file;
    file.reserve(fileHeaderSize + cacheData.size());
    putU64(file, cacheData.size());
    putU64(file, fnv1a64(cacheData.data(), cacheData.size()));
    file.insert(file.end(), cacheData.begin(), cacheData.end());
    return file;
}

std::optional<std::vector<uint8_t>> decodePipelineCacheFile(const std::vector<uint8_t>& file,
                                                            const VkPhysicalDeviceProperties& device) {
    if (file.size() < fileHeaderSize + minimumCacheSize) {
        return std::nullopt;
    }
    const uint64_t size = getU64(file.data());
    if (size != file.size() - fileHeaderSize || size > maximumCacheSize) {
        return std::nullopt;
    }
    const uint8_t* data = file.data() + fileHeaderSize;
    if (getU64(file.data() + 8) != fnv1a64(data, size)) {
        return std::nullopt;
    }
    // Vulkan's header: length, version, vendor, device, then the cache UUID.
    const bool sameDevice = getU32(data) >= minimumCacheSize &&
                            getU32(data + 4) == VK_PIPELINE_CACHE_HEADER_VERSION_ONE &&
                            getU32(data + 8) == device.vendorID && getU32(data + 12) == device.deviceID &&
                            std::memcmp(data + 16, device.pipelineCacheUUID, VK_UUID_SIZE) == 0;
    if (!sameDevice) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(data, data + size);
}

void VulkanDevice::createPipelineCache() {
    if (pipelineCachePath.empty()) {
        return;
    }
    std::vector<uint8_t> seed;
    if (const auto file = readFile(pipelineCachePath)) {
        if (auto data = decodePipelineCacheFile(*file, physicalDeviceProperties)) {
            seed = std::move(*data);
        } else {
            std::fprintf(stderr, "Velmarch: ignored unusable Vulkan pipeline cache\n");
        }
    }
    VkPipelineCacheCreateInfo info{VK_STRUCTURE_TYPE_PIPELINE_CACHE_CREATE_INFO};
    info.initialDataSize = seed.size();
    info.pInitialData = seed.empty() ? nullptr : seed.data();
    const VkResult result = vkCreatePipelineCache(vk, &info, nullptr, &pipelineCache);
    if (result != VK_SUCCESS) {
        pipelineCache = VK_NULL_HANDLE;
        reportFailure("vkCreatePipelineCache", result);
    }
}

void VulkanDevice::requestPipelineCacheSave(bool force) {
    if (pipelineCache == VK_NULL_HANDLE || pipelineCachePath.empty()) {
        return;
    }
    std::unique_lock lock(pipelineCacheMutex, std::defer_lock);
    if (force) {
        lock.lock();
    } else if (!lock.try_lock()) {
        return;
    }
    const uint64_t now = steadyNowNs();
    if (!force && now - pipelineCacheLastSave <= saveIntervalNs) {
        return;
    }
    if (!pipelineCacheDirty.exchange(false)) {
        return;
    }
    pipelineCacheLastSave = now;

    size_t size = 0;
    VkResult result = vkGetPipelineCacheData(vk, pipelineCache, &size, nullptr);
    if (result != VK_SUCCESS || size < minimumCacheSize || size > maximumCacheSize) {
        pipelineCacheDirty = true;
        return;
    }
    std::vector<uint8_t> data(size);
    result = vkGetPipelineCacheData(vk, pipelineCache, &size, data.data());
    if (result != VK_SUCCESS || size < minimumCacheSize) {
        pipelineCacheDirty = true;
        return;
    }
    data.resize(size);
    if (!writeFileReplacing(pipelineCachePath, encodePipelineCacheFile(data))) {
        pipelineCacheDirty = true;
        std::fprintf(stderr, "Velmarch: could not save Vulkan pipeline cache\n");
        return;
    }
    std::fprintf(stderr, "Velmarch: saved Vulkan pipeline cache (%zu bytes)\n", data.size());
}

}  // namespace rhi
