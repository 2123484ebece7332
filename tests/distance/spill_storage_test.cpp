#include "distance/spill_storage.h"

#include "test_support/guest_ram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace spill_storage_test {

using namespace velm::distance;
using testing::ElementsAre;
using testing::Pair;

class SpillStorageTest : public testing::Test {
protected:
    SpillStorageTest() { native_distance_spill_reset(); }
    ~SpillStorageTest() override { distance_spill_storage() = {}; }
    std::uint32_t alloc(std::uint32_t size) { return native_distance_spill_alloc(ram_.rdram(), size); }
    const std::map<std::uint32_t, std::uint32_t>& free_map() const { return distance_spill_storage().free_blocks; }

    test_support::GuestRam ram_;
};

TEST_F(SpillStorageTest, SizesAndHeaders) {
    EXPECT_EQ(alloc(0), 0u);
    EXPECT_EQ(alloc(0x1000001), 0u);
    EXPECT_THAT(free_map(), ElementsAre(Pair(kSpillStart, kSpillSize)));
    EXPECT_EQ(alloc(1), 0x80500010u);
    EXPECT_EQ(ram_.read_words(kSpillStart, 4), (std::vector<std::uint32_t>{0, 16, 1, 32}));
    EXPECT_THAT(free_map(), ElementsAre(Pair(kSpillStart + 32, kSpillSize - 32)));
    native_distance_spill_reset();
    EXPECT_EQ(alloc(kSpillSize - 15), 0u);
    EXPECT_EQ(alloc(kSpillSize - 16), 0x80500010u);
    EXPECT_TRUE(free_map().empty());
}

TEST_F(SpillStorageTest, BestFitWithTheLowestAddressAmongEquals) {
    distance_spill_storage().free_blocks = {
        {0x80500000, 0x100}, {0x80600000, 0x40}, {0x80610000, 0x30}, {0x80620000, 0x30}, {0x80630000, 0x1000}};
    EXPECT_EQ(alloc(0x20), 0x80610010u);  // needs 0x30: the first of the two exact fits
    EXPECT_EQ(alloc(0x1), 0x80620010u);   // needs 0x20: the remaining 0x30 is the tightest
    EXPECT_EQ(alloc(0x30), 0x80600010u);  // needs 0x40: the exact 0x40 beats the lower 0x100
}

TEST_F(SpillStorageTest, FreeMergesWithBothNeighbours) {
    const std::uint32_t a = alloc(0x10);
    const std::uint32_t b = alloc(0x10);
    const std::uint32_t c = alloc(0x10);
    EXPECT_TRUE(native_distance_spill_free(a));
    EXPECT_TRUE(native_distance_spill_free(c));  // merges with the rest of the region
    EXPECT_THAT(free_map(), ElementsAre(Pair(kSpillStart, 0x20), Pair(kSpillStart + 0x40, kSpillSize - 0x40)));
    EXPECT_TRUE(native_distance_spill_free(b));
    EXPECT_THAT(free_map(), ElementsAre(Pair(kSpillStart, kSpillSize)));
}

TEST_F(SpillStorageTest, OnlyAllocatedSpillBlocksAreFreedHere) {
    EXPECT_FALSE(native_distance_spill_free(0x804FFFF0));
    EXPECT_FALSE(native_distance_spill_free(0x80800000));
    EXPECT_THROW(
        {
            try {
                native_distance_spill_free(0x80500010);
            } catch (const std::logic_error& error) {
                EXPECT_STREQ(error.what(), "Distance storage: invalid spill free");
                throw;
            }
        },
        std::logic_error);
}

TEST_F(SpillStorageTest, RandomSequencesNeverOverlapAndFreeBackToOneBlock) {
    std::mt19937 random(61);
    std::map<std::uint32_t, std::uint32_t> live;  // block start -> length
    for (int step = 0; step < 4000; ++step) {
        if (live.empty() || random() % 3 != 0) {
            const std::uint32_t size = 1 + random() % 0x3000;
            const std::uint32_t payload = alloc(size);
            if (payload == 0) {
                continue;
            }
            const std::uint32_t start = payload - 16;
            const std::uint32_t length = ((size + 15) & ~15u) + 16;
            ASSERT_GE(start, kSpillStart);
            ASSERT_LE(std::uint64_t{start} + length, std::uint64_t{kSpillStart} + kSpillSize);
            const auto next = live.lower_bound(start);
            if (next != live.end()) {
                ASSERT_LE(start + length, next->first);
            }
            if (next != live.begin()) {
                const auto before = std::prev(next);
                ASSERT_LE(before->first + before->second, start);
            }
            live.emplace(start, length);
        } else {
            auto victim = live.begin();
            std::advance(victim, random() % live.size());
            ASSERT_TRUE(native_distance_spill_free(victim->first + 16));
            live.erase(victim);
        }
    }
    for (const auto& [start, length] : live)
        ASSERT_TRUE(native_distance_spill_free(start + 16));
    EXPECT_THAT(free_map(), ElementsAre(Pair(kSpillStart, kSpillSize)));
}

TEST_F(SpillStorageTest, LargestFreeBlockWalksTheGameHeapWithinBounds) {
    constexpr std::uint32_t kHeapHead = 0x80070F40;
    distance_spill_storage().free_blocks = {{kSpillStart, 0x100}};
    ram_.mem().set_u32(kHeapHead, 0x80200000);
    ram_.write_words(0x80200000, {0x80200100, 0x9000, 1, 0});  // in use: not counted
    ram_.write_words(0x80200100, {0x80200200, 0x500, 0, 0});
    ram_.write_words(0x80200200, {0x80200100, 0x700, 0, 0});  // points back: the walk stops after it
    EXPECT_EQ(native_distance_largest_free_block(ram_.rdram()), 0x700u);
    ram_.write_words(0x80200200, {0x803FFFF8, 0x300, 0, 0});  // the next header would cross 0x80400000
    ram_.write_words(0x803FFFF8, {0, 0x8000, 0, 0});
    EXPECT_EQ(native_distance_largest_free_block(ram_.rdram()), 0x500u);
    ram_.mem().set_u32(kHeapHead, 0xFFFFFFFF);
    EXPECT_EQ(native_distance_largest_free_block(ram_.rdram()), 0x100u);
}

}  // namespace spill_storage_test
