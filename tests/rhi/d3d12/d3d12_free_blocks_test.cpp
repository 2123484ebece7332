#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "rhi/d3d12/d3d12_free_blocks.h"

namespace {

using rhi::D3D12FreeBlocks;

TEST(D3D12FreeBlocks, TakesTheSmallestBlockThatFitsAndSplitsIt) {
    D3D12FreeBlocks blocks(100);
    EXPECT_EQ(blocks.allocate(10), 0u);
    EXPECT_EQ(blocks.allocate(20), 10u);
    EXPECT_EQ(blocks.allocate(10), 30u);
    blocks.free(10, 20);
    // Free now: [10, 30) and [40, 100). The 20-slot hole is the best fit for 15.
    EXPECT_EQ(blocks.allocate(15), 10u);
    EXPECT_EQ(blocks.freeSize(), 100u - 10 - 15 - 10);
    // The hole's remainder of 5 at 25 is still free and still the best fit.
    EXPECT_EQ(blocks.allocate(5), 25u);
    EXPECT_EQ(blocks.allocate(60), 40u);
    EXPECT_EQ(blocks.freeSize(), 0u);
}

TEST(D3D12FreeBlocks, AdjacentFreedBlocksMergeInAnyOrder) {
    std::array<int, 3> order = {0, 1, 2};
    do {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        D3D12FreeBlocks blocks(100);
        const uint32_t offsets[3] = {blocks.allocate(30), blocks.allocate(30), blocks.allocate(40)};
        ASSERT_EQ(blocks.freeBlockCount(), 0u);
        for (int i : order) {
            blocks.free(offsets[i], i == 2 ? 40 : 30);
        }
        EXPECT_EQ(blocks.freeBlockCount(), 1u);
        EXPECT_EQ(blocks.freeSize(), 100u);
        EXPECT_EQ(blocks.allocate(100), 0u);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(D3D12FreeBlocks, ExhaustionAndFragmentationFailWithoutChangingTheFreeSlots) {
    D3D12FreeBlocks blocks(30);
    const uint32_t a = blocks.allocate(10);
    blocks.allocate(10);
    const uint32_t c = blocks.allocate(10);
    EXPECT_EQ(blocks.allocate(1), D3D12FreeBlocks::kNoSpace);
    blocks.free(a, 10);
    blocks.free(c, 10);
    // Twenty slots are free, but in two pieces of ten.
    EXPECT_EQ(blocks.allocate(11), D3D12FreeBlocks::kNoSpace);
    EXPECT_EQ(blocks.allocate(31), D3D12FreeBlocks::kNoSpace);
    EXPECT_EQ(blocks.freeSize(), 20u);
    EXPECT_EQ(blocks.freeBlockCount(), 2u);
}

TEST(D3D12FreeBlocks, AmongEqualBlocksTheOneFreedFirstIsTaken) {
    D3D12FreeBlocks blocks(50);
    uint32_t offsets[5];
    for (uint32_t& offset : offsets) {
        offset = blocks.allocate(10);
    }
    blocks.free(offsets[3], 10);
    blocks.free(offsets[1], 10);
    EXPECT_EQ(blocks.allocate(10), offsets[3]);
    EXPECT_EQ(blocks.allocate(10), offsets[1]);
}

TEST(D3D12FreeBlocks, AHeapThatCouldNotBeMadeHasNoSlots) {
    D3D12FreeBlocks blocks(0);
    EXPECT_EQ(blocks.allocate(1), D3D12FreeBlocks::kNoSpace);
    EXPECT_EQ(blocks.freeSize(), 0u);
}

}  // namespace
