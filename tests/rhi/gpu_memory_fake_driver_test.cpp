// The allocator over a made-up driver with the memory kinds lavapipe lacks: device-only memory,
// host memory that is not coherent, and a large buffer-image granularity. The fake stands behind
// the allocator's own table of entry points; the handles it gives out point at its own records.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gpu_memory/allocator.h"

namespace rhi::test {
namespace {

constexpr VkDeviceSize atomSize = 256;
constexpr VkDeviceSize granularity = 4096;
constexpr VkDeviceSize blockSize = 1 << 20;

constexpr uint32_t deviceOnlyType = 0;
constexpr uint32_t nonCoherentType = 1;
constexpr uint32_t coherentType = 2;

struct FakeMemory {
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
    uint32_t mapCount = 0;
};

struct FakeResource {
    VkMemoryRequirements requirements{};
    bool image = false;
};

struct FakeDriver {
    std::vector<std::unique_ptr<FakeMemory>> memories;
    std::vector<std::unique_ptr<FakeResource>> resources;
    std::vector<VkMappedMemoryRange> flushed;
    std::vector<VkMappedMemoryRange> invalidated;
    uint32_t mapCalls = 0;
};

FakeDriver* driverOf(VkDevice device) { return reinterpret_cast<FakeDriver*>(device); }
FakeMemory* memoryOf(VkDeviceMemory memory) { return reinterpret_cast<FakeMemory*>(memory); }
FakeResource* resourceOf(const void* handle) { return static_cast<FakeResource*>(const_cast<void*>(handle)); }

void VKAPI_CALL fakeMemoryProperties(VkPhysicalDevice, VkPhysicalDeviceMemoryProperties* properties) {
    *properties = {};
    properties->memoryHeapCount = 2;
    properties->memoryHeaps[0] = {256ull << 20, VK_MEMORY_HEAP_DEVICE_LOCAL_BIT};
    properties->memoryHeaps[1] = {256ull << 20, 0};
    properties->memoryTypeCount = 3;
    properties->memoryTypes[deviceOnlyType] = {VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, 0};
    properties->memoryTypes[nonCoherentType] = {
        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_CACHED_BIT, 1};
    properties->memoryTypes[coherentType] = {VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                                             1};
}

void VKAPI_CALL fakeProperties2(VkPhysicalDevice, VkPhysicalDeviceProperties2* properties) {
    properties->properties.limits.bufferImageGranularity = granularity;
    properties->properties.limits.nonCoherentAtomSize = atomSize;
}

VkResult VKAPI_CALL fakeAllocate(VkDevice device, const VkMemoryAllocateInfo* info, const VkAllocationCallbacks*,
                                 VkDeviceMemory* memory) {
    auto created = std::make_unique<FakeMemory>();
    created->type = info->memoryTypeIndex;
    created->bytes.resize(info->allocationSize);
    *memory = reinterpret_cast<VkDeviceMemory>(created.get());
    driverOf(device)->memories.push_back(std::move(created));
    return VK_SUCCESS;
}

void VKAPI_CALL fakeFree(VkDevice device, VkDeviceMemory memory, const VkAllocationCallbacks*) {
    auto& memories = driverOf(device)->memories;
    memories.erase(std::find_if(memories.begin(), memories.end(),
                                [&](const auto& candidate) { return candidate.get() == memoryOf(memory); }));
}

// Mapping memory the host cannot see is invalid usage; the fake counts it so a test can insist
// it never happens.
VkResult VKAPI_CALL fakeMap(VkDevice device, VkDeviceMemory memory, VkDeviceSize offset, VkDeviceSize, VkMemoryMapFlags,
                            void** data) {
    driverOf(device)->mapCalls++;
    FakeMemory* fake = memoryOf(memory);
    fake->mapCount++;
    *data = fake->bytes.data() + offset;
    return VK_SUCCESS;
}

void VKAPI_CALL fakeUnmap(VkDevice, VkDeviceMemory memory) { memoryOf(memory)->mapCount--; }

VkResult VKAPI_CALL fakeFlush(VkDevice device, uint32_t count, const VkMappedMemoryRange* ranges) {
    driverOf(device)->flushed.insert(driverOf(device)->flushed.end(), ranges, ranges + count);
    return VK_SUCCESS;
}

VkResult VKAPI_CALL fakeInvalidate(VkDevice device, uint32_t count, const VkMappedMemoryRange* ranges) {
    driverOf(device)->invalidated.insert(driverOf(device)->invalidated.end(), ranges, ranges + count);
    return VK_SUCCESS;
}

// Buffers may live in any memory type; optimally tiled images only in device-only memory.
VkResult VKAPI_CALL fakeCreateBuffer(VkDevice device, const VkBufferCreateInfo* info, const VkAllocationCallbacks*,
                                     VkBuffer* buffer) {
    auto created = std::make_unique<FakeResource>();
    created->requirements = {(info->size + 15) / 16 * 16, 16, 0x7};
    *buffer = reinterpret_cast<VkBuffer>(created.get());
    driverOf(device)->resources.push_back(std::move(created));
    return VK_SUCCESS;
}

VkResult VKAPI_CALL fakeCreateImage(VkDevice device, const VkImageCreateInfo* info, const VkAllocationCallbacks*,
                                    VkImage* image) {
    auto created = std::make_unique<FakeResource>();
    created->requirements = {VkDeviceSize{info->extent.width} * info->extent.height * 4, 256, 1u << deviceOnlyType};
    created->image = true;
    *image = reinterpret_cast<VkImage>(created.get());
    driverOf(device)->resources.push_back(std::move(created));
    return VK_SUCCESS;
}

void destroyResource(VkDevice device, const void* handle) {
    auto& resources = driverOf(device)->resources;
    resources.erase(std::find_if(resources.begin(), resources.end(),
                                 [&](const auto& candidate) { return candidate.get() == resourceOf(handle); }));
}

void VKAPI_CALL fakeDestroyBuffer(VkDevice device, VkBuffer buffer, const VkAllocationCallbacks*) {
    destroyResource(device, buffer);
}

void VKAPI_CALL fakeDestroyImage(VkDevice device, VkImage image, const VkAllocationCallbacks*) {
    destroyResource(device, image);
}

void VKAPI_CALL fakeBufferRequirements(VkDevice, const VkBufferMemoryRequirementsInfo2* info,
                                       VkMemoryRequirements2* requirements) {
    requirements->memoryRequirements = resourceOf(info->buffer)->requirements;
}

void VKAPI_CALL fakeImageRequirements(VkDevice, const VkImageMemoryRequirementsInfo2* info,
                                      VkMemoryRequirements2* requirements) {
    requirements->memoryRequirements = resourceOf(info->image)->requirements;
}

VkResult VKAPI_CALL fakeBindBuffer(VkDevice, VkBuffer, VkDeviceMemory, VkDeviceSize) { return VK_SUCCESS; }
VkResult VKAPI_CALL fakeBindImage(VkDevice, VkImage, VkDeviceMemory, VkDeviceSize) { return VK_SUCCESS; }

gpu_memory::AllocatorFunctions fakeFunctions() {
    gpu_memory::AllocatorFunctions functions;
    functions.getPhysicalDeviceMemoryProperties = fakeMemoryProperties;
    functions.getPhysicalDeviceProperties2 = fakeProperties2;
    functions.allocateMemory = fakeAllocate;
    functions.freeMemory = fakeFree;
    functions.mapMemory = fakeMap;
    functions.unmapMemory = fakeUnmap;
    functions.flushMappedMemoryRanges = fakeFlush;
    functions.invalidateMappedMemoryRanges = fakeInvalidate;
    functions.createBuffer = fakeCreateBuffer;
    functions.destroyBuffer = fakeDestroyBuffer;
    functions.getBufferMemoryRequirements2 = fakeBufferRequirements;
    functions.bindBufferMemory = fakeBindBuffer;
    functions.createImage = fakeCreateImage;
    functions.destroyImage = fakeDestroyImage;
    functions.getImageMemoryRequirements2 = fakeImageRequirements;
    functions.bindImageMemory = fakeBindImage;
    return functions;
}

class GpuMemoryFakeDriverTest : public ::testing::Test {
protected:
    GpuMemoryFakeDriverTest() {
        gpu_memory::AllocatorCreateInfo info;
        info.device = reinterpret_cast<VkDevice>(&driver);
        info.preferredBlockSize = blockSize;
        info.functions = &functions;
        allocator = std::make_unique<gpu_memory::Allocator>(info);
    }

    ~GpuMemoryFakeDriverTest() override {
        for (const Made& made : buffers) {
            allocator->destroyBuffer(made.buffer, made.allocation);
        }
    }

    struct Made {
        VkBuffer buffer = VK_NULL_HANDLE;
        gpu_memory::Allocation* allocation = nullptr;
    };

    gpu_memory::Allocation* makeBuffer(VkDeviceSize size, gpu_memory::AllocationFlags flags) {
        VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
        info.size = size;
        gpu_memory::AllocationCreateInfo request;
        request.flags = flags;
        Made made;
        EXPECT_EQ(allocator->createBuffer(info, request, 0, &made.buffer, &made.allocation), VK_SUCCESS);
        buffers.push_back(made);
        return made.allocation;
    }

    FakeDriver driver;
    gpu_memory::AllocatorFunctions functions = fakeFunctions();
    std::unique_ptr<gpu_memory::Allocator> allocator;
    std::vector<Made> buffers;
};

struct DeviceOnlyCase {
    const char* name;
    VkDeviceSize size;
    gpu_memory::AllocationFlags flags;
    bool dedicated;
};

class DeviceOnlyMemory : public GpuMemoryFakeDriverTest, public ::testing::WithParamInterface<DeviceOnlyCase> {};

// Whether shared or its own, memory the host cannot see is never mapped, and asking to map it
// is refused the same way.
TEST_P(DeviceOnlyMemory, IsNeverMappedAndRefusesMap) {
    const DeviceOnlyCase& c = GetParam();
    gpu_memory::Allocation* allocation = makeBuffer(c.size, c.flags);
    ASSERT_NE(allocation, nullptr);
    const gpu_memory::AllocationInfo info = allocator->getInfo(allocation);
    EXPECT_EQ(info.memoryType, deviceOnlyType);
    EXPECT_EQ(info.dedicated, c.dedicated);
    void* data = reinterpret_cast<void*>(1);
    EXPECT_EQ(allocator->map(allocation, &data), VK_ERROR_MEMORY_MAP_FAILED);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(driver.mapCalls, 0u);
}

INSTANTIATE_TEST_SUITE_P(Placements, DeviceOnlyMemory,
                         ::testing::Values(DeviceOnlyCase{"SharedBlock", 1000, 0, false},
                                           DeviceOnlyCase{"AskedForItsOwnMemory", 1000,
                                                          gpu_memory::AllocationFlag::DEDICATED_MEMORY, true},
                                           DeviceOnlyCase{"LargerThanHalfABlock", blockSize / 2 + 1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GpuMemoryFakeDriverTest, HostMemoryIsMappedAndReachesTheHost) {
    gpu_memory::Allocation* allocation = makeBuffer(
        1000, gpu_memory::AllocationFlag::DEDICATED_MEMORY | gpu_memory::AllocationFlag::HOST_ACCESS_SEQUENTIAL_WRITE);
    void* data = nullptr;
    ASSERT_EQ(allocator->map(allocation, &data), VK_SUCCESS);
    EXPECT_EQ(data, memoryOf(allocator->getInfo(allocation).memory)->bytes.data());
    allocator->unmap(allocation);
    EXPECT_EQ(memoryOf(allocator->getInfo(allocation).memory)->mapCount, 0u);
}

struct RangeCase {
    const char* name;
    VkDeviceSize offset;
    VkDeviceSize size;
    VkDeviceSize expectedOffset;
    VkDeviceSize expectedSize;
};

class NonCoherentRanges : public GpuMemoryFakeDriverTest, public ::testing::WithParamInterface<RangeCase> {};

// The second buffer of a block starts at 4096 (the granularity); ranges inside it widen to whole
// 256-byte atoms of the block, and a range reaching the block's end becomes VK_WHOLE_SIZE.
TEST_P(NonCoherentRanges, AreWidenedToWholeAtoms) {
    const RangeCase& c = GetParam();
    makeBuffer(100, gpu_memory::AllocationFlag::HOST_ACCESS_RANDOM);
    gpu_memory::Allocation* second = makeBuffer(5000, gpu_memory::AllocationFlag::HOST_ACCESS_RANDOM);
    const gpu_memory::AllocationInfo info = allocator->getInfo(second);
    ASSERT_EQ(info.memoryType, nonCoherentType) << "random host access prefers cached memory";
    ASSERT_EQ(info.offset, 4096u);

    ASSERT_EQ(allocator->flush(second, c.offset, c.size), VK_SUCCESS);
    ASSERT_EQ(allocator->invalidate(second, c.offset, c.size), VK_SUCCESS);
    ASSERT_EQ(driver.flushed.size(), 1u);
    ASSERT_EQ(driver.invalidated.size(), 1u);
    for (const VkMappedMemoryRange& range : {driver.flushed[0], driver.invalidated[0]}) {
        EXPECT_EQ(range.memory, info.memory);
        EXPECT_EQ(range.offset, c.expectedOffset);
        EXPECT_EQ(range.size, c.expectedSize);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, NonCoherentRanges,
                         ::testing::Values(
                             // 4096 + 10 .. 4096 + 110 lies in the atom 4096 .. 4352.
                             RangeCase{"InsideOneAtom", 10, 100, 4096, 256},
                             // 4096 + 300 .. 4096 + 600 touches the atoms from 4352 to 4864.
                             RangeCase{"AcrossAtoms", 300, 300, 4352, 512},
                             // The whole allocation: 5000 bytes taken as 8192 by the granularity, 4096 .. 12288.
                             RangeCase{"WholeAllocation", 0, VK_WHOLE_SIZE, 4096, 8192}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GpuMemoryFakeDriverTest, CoherentMemoryNeedsNoFlushOrInvalidate) {
    gpu_memory::Allocation* allocation = makeBuffer(100, gpu_memory::AllocationFlag::HOST_ACCESS_SEQUENTIAL_WRITE);
    ASSERT_EQ(allocator->getInfo(allocation).memoryType, coherentType) << "streaming writes avoid cached memory";
    EXPECT_EQ(allocator->flush(allocation, 0, VK_WHOLE_SIZE), VK_SUCCESS);
    EXPECT_EQ(allocator->invalidate(allocation, 0, VK_WHOLE_SIZE), VK_SUCCESS);
    EXPECT_TRUE(driver.flushed.empty());
    EXPECT_TRUE(driver.invalidated.empty());
}

// A buffer and an optimally tiled image in one block never share a 4096-byte granularity page.
TEST_F(GpuMemoryFakeDriverTest, LinearAndOptimalResourcesStayAGranularityApart) {
    gpu_memory::Allocation* buffer = makeBuffer(100, 0);
    VkImageCreateInfo imageInfo{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
    imageInfo.extent = {8, 8, 1};
    imageInfo.tiling = VK_IMAGE_TILING_OPTIMAL;
    VkImage image = VK_NULL_HANDLE;
    gpu_memory::Allocation* imageAllocation = nullptr;
    ASSERT_EQ(allocator->createImage(imageInfo, {}, &image, &imageAllocation), VK_SUCCESS);
    gpu_memory::Allocation* after = makeBuffer(100, 0);

    const gpu_memory::AllocationInfo bufferInfo = allocator->getInfo(buffer);
    const gpu_memory::AllocationInfo imagePlace = allocator->getInfo(imageAllocation);
    const gpu_memory::AllocationInfo afterInfo = allocator->getInfo(after);
    ASSERT_EQ(bufferInfo.memory, imagePlace.memory);
    ASSERT_EQ(afterInfo.memory, imagePlace.memory);
    auto page = [](VkDeviceSize offset) { return offset / granularity; };
    EXPECT_LT(page(bufferInfo.offset + 100 - 1), page(imagePlace.offset));
    EXPECT_LT(page(imagePlace.offset + 256 - 1), page(afterInfo.offset));
    allocator->destroyImage(image, imageAllocation);
}

}  // namespace
}  // namespace rhi::test
