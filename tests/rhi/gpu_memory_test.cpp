// The allocator against the real driver: placement inside shared blocks, memory of its own,
// mapping and the memory-type search.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "gpu_memory/allocator.h"
#include "vulkan_fixture.h"

namespace rhi::test {
namespace {

class GpuMemoryTest : public VulkanTest {
protected:
    gpu_memory::Allocator& allocator() { return *vulkanDevice->allocator; }

    struct Made {
        VkBuffer buffer = VK_NULL_HANDLE;
        gpu_memory::Allocation* allocation = nullptr;
    };

    Made makeBuffer(VkDeviceSize size, gpu_memory::AllocationFlags flags, gpu_memory::Pool* pool = nullptr) {
        VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
        info.size = size;
        info.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
        gpu_memory::AllocationCreateInfo allocation;
        allocation.flags = flags;
        allocation.pool = pool;
        Made made;
        const VkResult result = allocator().createBuffer(info, allocation, 0, &made.buffer, &made.allocation);
        EXPECT_EQ(result, VK_SUCCESS);
        return made;
    }

    void destroy(Made& made) { allocator().destroyBuffer(made.buffer, made.allocation); }
};

TEST_F(GpuMemoryTest, SmallBuffersShareOneBlockWithoutOverlapping) {
    Made a = makeBuffer(1000, gpu_memory::AllocationFlag::HOST_ACCESS_SEQUENTIAL_WRITE);
    Made b = makeBuffer(3000, gpu_memory::AllocationFlag::HOST_ACCESS_SEQUENTIAL_WRITE);
    const auto infoA = allocator().getInfo(a.allocation);
    const auto infoB = allocator().getInfo(b.allocation);
    EXPECT_FALSE(infoA.dedicated);
    EXPECT_EQ(infoA.memory, infoB.memory);
    EXPECT_TRUE(infoA.offset + infoA.size <= infoB.offset || infoB.offset + infoB.size <= infoA.offset);

    // Both mapped at once through the one block mapping, each at its own offset.
    void* pointerA = nullptr;
    void* pointerB = nullptr;
    ASSERT_EQ(allocator().map(a.allocation, &pointerA), VK_SUCCESS);
    ASSERT_EQ(allocator().map(b.allocation, &pointerB), VK_SUCCESS);
    EXPECT_EQ(static_cast<uint8_t*>(pointerB) - static_cast<uint8_t*>(pointerA),
              static_cast<ptrdiff_t>(infoB.offset) - static_cast<ptrdiff_t>(infoA.offset));
    EXPECT_EQ(allocator().flush(a.allocation, 0, VK_WHOLE_SIZE), VK_SUCCESS);
    EXPECT_EQ(allocator().invalidate(b.allocation, 100, 200), VK_SUCCESS);
    allocator().unmap(a.allocation);
    allocator().unmap(b.allocation);
    destroy(a);
    destroy(b);
}

TEST_F(GpuMemoryTest, DedicatedRequestsGetMemoryOfTheirOwn) {
    Made shared = makeBuffer(256, 0);
    Made own = makeBuffer(256, gpu_memory::AllocationFlag::DEDICATED_MEMORY);
    const auto info = allocator().getInfo(own.allocation);
    EXPECT_TRUE(info.dedicated);
    EXPECT_EQ(info.offset, 0u);
    EXPECT_NE(info.memory, allocator().getInfo(shared.allocation).memory);
    destroy(own);
    destroy(shared);
}

TEST_F(GpuMemoryTest, FreedSpaceIsReused) {
    Made a = makeBuffer(4096, 0);
    const auto first = allocator().getInfo(a.allocation);
    destroy(a);
    Made b = makeBuffer(4096, 0);
    const auto second = allocator().getInfo(b.allocation);
    EXPECT_EQ(first.memory, second.memory) << "the empty block is kept for the next allocation";
    EXPECT_EQ(first.offset, second.offset);
    destroy(b);
}

TEST_F(GpuMemoryTest, PoolsKeepTheirTypeAndMinimumBlocks) {
    uint32_t type = 0;
    gpu_memory::AllocationCreateInfo request;
    request.flags = gpu_memory::AllocationFlag::HOST_ACCESS_RANDOM;
    ASSERT_EQ(allocator().findMemoryTypeIndex(UINT32_MAX, request, &type), VK_SUCCESS);
    EXPECT_NE(allocator().memoryProperties().memoryTypes[type].propertyFlags & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT, 0u);

    gpu_memory::PoolCreateInfo poolInfo;
    poolInfo.memoryTypeIndex = type;
    poolInfo.blockSize = 64 * 1024;
    poolInfo.minBlockCount = 2;
    poolInfo.maxBlockCount = 3;
    gpu_memory::Pool* pool = nullptr;
    ASSERT_EQ(allocator().createPool(poolInfo, &pool), VK_SUCCESS);
    EXPECT_EQ(allocator().poolBlockCount(pool), 2u);
    std::vector<Made> made;
    for (int i = 0; i < 3; i++) {
        made.push_back(makeBuffer(60 * 1024, 0, pool));
        EXPECT_EQ(allocator().getInfo(made.back().allocation).memoryType, type);
    }
    EXPECT_EQ(allocator().poolBlockCount(pool), 3u);
    VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
    info.size = 60 * 1024;
    info.usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT;
    gpu_memory::AllocationCreateInfo inPool;
    inPool.pool = pool;
    VkBuffer buffer = VK_NULL_HANDLE;
    gpu_memory::Allocation* allocation = nullptr;
    EXPECT_EQ(allocator().createBuffer(info, inPool, 0, &buffer, &allocation), VK_ERROR_OUT_OF_DEVICE_MEMORY);
    EXPECT_EQ(buffer, VK_NULL_HANDLE);
    for (Made& m : made) {
        destroy(m);
    }
    EXPECT_EQ(allocator().poolBlockCount(pool), 2u) << "blocks above the minimum are given back";
    allocator().destroyPool(pool);
}

TEST_F(GpuMemoryTest, AlignmentRequestsAreHonoured) {
    VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
    info.size = 100;
    info.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT;
    Made filler = makeBuffer(100, 0);
    VkBuffer buffer = VK_NULL_HANDLE;
    gpu_memory::Allocation* allocation = nullptr;
    ASSERT_EQ(allocator().createBuffer(info, {}, 4096, &buffer, &allocation), VK_SUCCESS);
    EXPECT_EQ(allocator().getInfo(allocation).offset % 4096, 0u);
    allocator().destroyBuffer(buffer, allocation);
    destroy(filler);
}

TEST_F(GpuMemoryTest, ConcurrentAllocationsNeverShareBytes) {
    // Each thread keeps a few buffers alive, fills them with its own byte and checks them while the
    // others allocate and free around it; overlapping placements would mix the bytes.
    std::atomic<int> corrupted{0};
    auto work = [&](uint8_t mark) {
        for (int round = 0; round < 50; round++) {
            std::vector<Made> live;
            for (int i = 0; i < 4; i++) {
                live.push_back(makeBuffer(256 + 64 * i, gpu_memory::AllocationFlag::HOST_ACCESS_RANDOM));
                void* data = nullptr;
                allocator().map(live.back().allocation, &data);
                std::memset(data, mark, allocator().getInfo(live.back().allocation).size);
                allocator().unmap(live.back().allocation);
            }
            for (Made& made : live) {
                void* data = nullptr;
                allocator().map(made.allocation, &data);
                const auto* bytes = static_cast<const uint8_t*>(data);
                for (size_t i = 0; i < 256; i++) {
                    corrupted += bytes[i] != mark;
                }
                allocator().unmap(made.allocation);
                destroy(made);
            }
        }
    };
    std::vector<std::thread> threads;
    for (uint8_t mark = 1; mark <= 4; mark++) {
        threads.emplace_back(work, mark);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(corrupted.load(), 0);
}

}  // namespace
}  // namespace rhi::test
