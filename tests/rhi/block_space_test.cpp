#include "gpu_memory/block_space.h"

#include <gtest/gtest.h>

namespace gpu_memory {
namespace {

TEST(BlockSpace, GeneralPlacementAlignsAndNeverOverlaps) {
    BlockSpace space(1024, false);
    const auto a = space.allocate(100, 1);
    const auto b = space.allocate(100, 256);
    const auto c = space.allocate(10, 64);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(*a, 0u);
    EXPECT_EQ(*b, 256u);
    EXPECT_EQ(*c, 128u) << "the gap left by alignment is reused";
}

TEST(BlockSpace, GeneralFreedRangesMergeSoALargeRequestFitsAgain) {
    BlockSpace space(300, false);
    const auto a = space.allocate(100, 1);
    const auto b = space.allocate(100, 1);
    const auto c = space.allocate(100, 1);
    ASSERT_TRUE(a && b && c);
    EXPECT_FALSE(space.allocate(1, 1));
    space.free(*a);
    space.free(*c);
    space.free(*b);  // joins both neighbours
    EXPECT_TRUE(space.empty());
    const auto whole = space.allocate(300, 1);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, 0u);
}

TEST(BlockSpace, RejectsWhatCannotFit) {
    BlockSpace space(256, false);
    EXPECT_FALSE(space.allocate(0, 1));
    EXPECT_FALSE(space.allocate(257, 1));
    ASSERT_TRUE(space.allocate(200, 1));
    EXPECT_FALSE(space.allocate(100, 1));
    EXPECT_FALSE(space.allocate(40, 128)) << "room exists only before an aligned offset past the end";
}

TEST(BlockSpace, LinearPlacesAfterTheLastAndReclaimsOnlyTheTail) {
    BlockSpace space(300, true);
    const auto a = space.allocate(100, 1);
    const auto b = space.allocate(100, 1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*b, 100u);
    space.free(*a);
    const auto c = space.allocate(100, 1);
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, 200u) << "a hole before the tail is not reused";
    EXPECT_FALSE(space.allocate(1, 1));
    space.free(*c);
    space.free(*b);
    EXPECT_TRUE(space.empty());
    const auto d = space.allocate(300, 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, 0u);
}

TEST(BlockSpace, FreeingAnUnknownOffsetChangesNothing) {
    BlockSpace space(100, false);
    ASSERT_TRUE(space.allocate(50, 1));
    space.free(7);
    EXPECT_FALSE(space.empty());
    EXPECT_FALSE(space.allocate(51, 1));
}

}  // namespace
}  // namespace gpu_memory
