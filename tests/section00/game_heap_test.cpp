// The game heap: set-up, best-fit allocation with splitting, merging frees, and the layout words.
#include "game/section00/game_heap.h"
#include "game/section00/addresses.h"
#include "section00_fixture.h"

using namespace game::section00;
#include <gtest/gtest.h>

namespace {

using section00_test::Section00Test;

constexpr std::uint32_t kRegion = 0x80300000;
constexpr std::uint32_t kRegionSize = 0x1000;

struct Block {
    std::uint32_t next;
    std::uint32_t size;
    std::uint32_t in_use;
    bool operator==(const Block&) const = default;
};

class GameHeapTest : public Section00Test {
protected:
    GameHeapTest() { register_section(); }
    std::int32_t init(std::uint32_t start = kRegion, std::uint32_t size = kRegionSize) {
        return call(velm_heap_init, {start, size}).s_v0();
    }
    std::uint32_t alloc(std::uint32_t size) { return call(velm_heap_alloc, {size}).v0(); }
    std::int32_t free(std::uint32_t payload) { return call(velm_heap_free, {payload}).s_v0(); }
    Block block_of(std::uint32_t payload) const {
        return {mem.u32(payload - 16), mem.u32(payload - 12), mem.u32(payload - 8)};
    }
};

TEST_F(GameHeapTest, SetUpAlignsTheFirstHeaderAndKeepsTheRegionLength) {
    ASSERT_EQ(init(kRegion + 1, 0x1000), 0);
    const std::uint32_t head = mem.u32(kHeapHead);
    EXPECT_EQ(head, kRegion + 16);
    EXPECT_EQ(mem.u32(head + 4), 0xFE1u);
    EXPECT_EQ(mem.u32(head + 8), 0u);
    EXPECT_EQ(mem.u32(head + 12), 0xFF1u);
    EXPECT_EQ(mem.u32(kHeapHighWater), 0u);
}

TEST_F(GameHeapTest, ARegionBelow32BytesLeavesNoHeap) {
    EXPECT_EQ(init(kRegion, 31), -1);
    EXPECT_EQ(mem.u32(kHeapHead), kNoHeap);
    EXPECT_EQ(alloc(16), 0u);
    EXPECT_EQ(free(kRegion + 16), -1);
    EXPECT_EQ(init(kRegion, 32), 0);
}

TEST_F(GameHeapTest, AllocationsAreRoundedToSixteenAndZeroGivesNothing) {
    init();
    EXPECT_EQ(alloc(0), 0u);
    const std::uint32_t one = alloc(1);
    EXPECT_EQ(one, kRegion + 16);
    EXPECT_EQ(block_of(one).size, 16u);
    EXPECT_EQ(block_of(one).next, one + 16);
    EXPECT_EQ(alloc(17), one + 32);
    EXPECT_EQ(mem.u32(kHeapHighWater), one + 64) << "the end of the highest payload";
}

TEST_F(GameHeapTest, BestFitTakesTheLowestOfEqualBlocksWholeWhenNoUsefulRestIsLeft) {
    init();
    const std::uint32_t a = alloc(64);
    alloc(16);
    const std::uint32_t c = alloc(64);
    alloc(16);
    free(a);
    free(c);
    EXPECT_EQ(alloc(48), a);
    EXPECT_EQ(block_of(a).size, 64u);
    EXPECT_EQ(block_of(a).in_use, 1u);
    EXPECT_EQ(block_of(c).in_use, 0u);
}

TEST_F(GameHeapTest, ALargerBlockIsSplitBehindANewHeader) {
    init();
    const std::uint32_t a = alloc(96);
    alloc(16);
    free(a);
    EXPECT_EQ(alloc(48), a);
    EXPECT_EQ(block_of(a).size, 48u);
    const std::uint32_t rest = a + 48;
    EXPECT_EQ(block_of(a).next, rest);
    EXPECT_EQ(mem.u32(rest + 4), 32u);
    EXPECT_EQ(mem.u32(rest + 8), 0u);
    EXPECT_EQ(mem.u32(rest), a + 96);
}

TEST_F(GameHeapTest, FreeingBetweenTwoFreeBlocksLeavesOneBlock) {
    init();
    const std::uint32_t a = alloc(32);
    const std::uint32_t b = alloc(32);
    const std::uint32_t c = alloc(32);
    const std::uint32_t d = alloc(32);
    EXPECT_EQ(free(a), 0);
    EXPECT_EQ(free(c), 0);
    EXPECT_EQ(free(b), 0);
    EXPECT_EQ(block_of(a), (Block{d - 16, 32 * 3 + 16 * 2, 0}));
}

TEST_F(GameHeapTest, FreeingTwiceOrFreeingZeroChangesNothing) {
    init();
    const std::uint32_t a = alloc(32);
    alloc(32);
    EXPECT_EQ(free(a), 0);
    const Block after_first = block_of(a);
    EXPECT_EQ(free(a), 1);
    EXPECT_EQ(block_of(a), after_first);
    EXPECT_EQ(free(0), 1);
}

TEST_F(GameHeapTest, ExhaustionGivesZero) {
    init();
    EXPECT_EQ(alloc(kRegionSize), 0u);
    const std::uint32_t all = alloc(kRegionSize - 16);
    EXPECT_NE(all, 0u);
    EXPECT_EQ(alloc(16), 0u);
    free(all);
    EXPECT_EQ(alloc(16), all);
}

TEST_F(GameHeapTest, TheDefaultLayoutSetsUpTheSceneHeap) {
    call(velm_memory_layout_set_default);
    EXPECT_EQ(mem.u32(kScreenWidth), 320u);
    EXPECT_EQ(mem.u32(kScreenHeight), 240u);
    EXPECT_EQ(mem.u32(kDepthImage), 0x80000400u);
    EXPECT_EQ(mem.u32(kFramebufferA), 0x803B5000u);
    EXPECT_EQ(mem.u32(kFramebufferB), 0x803DA800u);
    call(velm_scene_heap_init);
    EXPECT_EQ(mem.u32(kHeapHead), 0x80335000u);
    EXPECT_EQ(mem.u32(0x80335000 + 12), 0x80000u);
    call(velm_video_and_heap_setup);
    EXPECT_EQ(mem.u32(frame_bank(0) + 0x100), 0x803B5000u);
    EXPECT_EQ(mem.u32(frame_bank(1) + 0x100), 0x803DA800u);
}

}  // namespace
