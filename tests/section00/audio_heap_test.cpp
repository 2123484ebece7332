// The sound heap (16-byte steps, never past the block's end, 0 when full) and the sound code's
// fill and overlap-safe copy.
#include "game/section00/audio_heap.h"

#include "section00_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace game::section00;

namespace {

using section00_test::Section00Test;

constexpr std::uint32_t kBlock = 0x80200000;
constexpr std::uint32_t kRecord = 0x80300000;

class AudioHeapTest : public Section00Test {
protected:
    std::uint32_t alloc_from(std::uint32_t heap, std::uint32_t count, std::uint32_t size) {
        // The two leading words are not read: they name another record, which must stay untouched.
        return call()
            .arg(kOtherRecord)
            .arg(kOtherRecord)
            .arg(heap)
            .arg(count)
            .arg(size)
            .call(velm_audio_heap_alloc)
            .v0();
    }
    std::uint32_t sound_alloc(std::uint32_t size) { return call(velm_sound_heap_alloc, {size}).v0(); }
    velm_audio_heap record(std::uint32_t address) const { return velm_audio_heap{mem, address}; }

    static constexpr std::uint32_t kOtherRecord = 0x80310000;
};

struct InitCase {
    std::uint32_t block;
    std::int32_t length;
    std::uint32_t base;
    // base + length: where the last allocation may end.
    std::uint32_t end;
};

class AudioHeapInit : public AudioHeapTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(AudioHeapInit, StartsAtTheAlignedBaseAndEndsAtTheBlocksEnd) {
    const InitCase c = GetParam();
    ram.write_words(kRecord, {0x11111111, 0x22222222, 0x33333333, 0x44444444});
    call(velm_audio_heap_init, {kRecord, c.block, static_cast<std::uint32_t>(c.length)});
    EXPECT_EQ(record(kRecord).base, c.base);
    EXPECT_EQ(record(kRecord).current, c.base);
    EXPECT_EQ(record(kRecord).base + static_cast<std::uint32_t>(record(kRecord).length.get()), c.end);
    EXPECT_EQ(record(kRecord).count, 0);
}

INSTANTIATE_TEST_SUITE_P(Blocks, AudioHeapInit,
                         ::testing::Values(InitCase{0x80200000, 0x1000, 0x80200000, 0x80201000},
                                           InitCase{0x80200008, 0x1000, 0x80200010, 0x80201008},
                                           InitCase{0x80200001, 0x40, 0x80200010, 0x80200041},
                                           // A block too short to reach the alignment holds nothing.
                                           InitCase{0x80200004, 8, 0x80200010, 0x80200010}));

TEST_F(AudioHeapTest, AnUnalignedBlockNeverHandsOutBytesPastItsEnd) {
    // The block ends at 0x80200028: one 16-byte element from the base 0x80200010 fits, a second
    // would end at 0x80200030.
    call(velm_audio_heap_init, {kRecord, 0x80200008, 0x20});
    EXPECT_EQ(alloc_from(kRecord, 1, 16), 0x80200010u);
    EXPECT_EQ(alloc_from(kRecord, 1, 16), 0u);
    EXPECT_EQ(alloc_from(kRecord, 1, 8), 0u);
    EXPECT_EQ(record(kRecord).current, 0x80200020u);
}

struct AllocCase {
    std::uint32_t count;
    std::uint32_t size;
    std::uint32_t advance;
};

class AudioHeapAllocation : public AudioHeapTest, public ::testing::WithParamInterface<AllocCase> {};

TEST_P(AudioHeapAllocation, RoundsEachRequestUpTo16Bytes) {
    const AllocCase c = GetParam();
    call(velm_audio_heap_init, {kRecord, kBlock, 0x1000});
    ram.write_words(kOtherRecord, {0x5555AAAA, 0x6666BBBB, 0x100, 0x7});
    EXPECT_EQ(alloc_from(kRecord, c.count, c.size), kBlock);
    EXPECT_EQ(record(kRecord).current, kBlock + c.advance);
    EXPECT_EQ(alloc_from(kRecord, 1, 1), kBlock + c.advance);
    EXPECT_EQ(record(kRecord).count, 0);
    EXPECT_EQ(ram.read_words(kOtherRecord, 4), (std::vector<std::uint32_t>{0x5555AAAA, 0x6666BBBB, 0x100, 0x7}));
}

INSTANTIATE_TEST_SUITE_P(Requests, AudioHeapAllocation,
                         ::testing::Values(AllocCase{1, 0, 0}, AllocCase{1, 1, 16}, AllocCase{1, 16, 16},
                                           AllocCase{1, 17, 32}, AllocCase{1, 28, 32}, AllocCase{3, 10, 32},
                                           AllocCase{5, 20, 112}));

struct RefusalCase {
    std::uint32_t count;
    std::uint32_t size;
};

class AudioHeapRefusal : public AudioHeapTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AudioHeapRefusal, ARequestThatDoesNotFitGivesZeroAndChangesNothing) {
    const RefusalCase c = GetParam();
    call(velm_audio_heap_init, {kRecord, kBlock, 0x1000});
    ASSERT_EQ(alloc_from(kRecord, 1, 0x800), kBlock);
    EXPECT_EQ(alloc_from(kRecord, c.count, c.size), 0u);
    EXPECT_EQ(record(kRecord).current, kBlock + 0x800);
}

INSTANTIATE_TEST_SUITE_P(Requests, AudioHeapRefusal,
                         ::testing::Values(RefusalCase{1, 0x801}, RefusalCase{0x81, 16},
                                           // Sizes whose 32-bit sums or products wrap round to
                                           // something small must not fit.
                                           RefusalCase{1, 0x80000000}, RefusalCase{1, 0xFFFFFFF8},
                                           RefusalCase{0x10000, 0x10000}));

TEST_F(AudioHeapTest, AnAllocationEndingExactlyAtTheEndFits) {
    call(velm_audio_heap_init, {kRecord, kBlock, 0x100});
    EXPECT_EQ(alloc_from(kRecord, 0xF, 16), kBlock);
    EXPECT_EQ(alloc_from(kRecord, 1, 9), kBlock + 0xF0);
    EXPECT_EQ(alloc_from(kRecord, 1, 1), 0u);
}

TEST_F(AudioHeapTest, SoundHeapSetUpZeroesTheBlockAndHands256SixteenByteElementsOut) {
    ram.write_words(kBlock - 4, {0xDEADBEEF});
    for (std::uint32_t i = 0; i < 0x1000; i += 4) {
        mem.set_u32(kBlock + i, 0x01020304 + i);
    }
    ram.write_words(kBlock + 0x1000, {0xCAFEF00D});
    // The DMA cache's words lie just below the record; they must not be touched.
    ram.write_words(0x8007FF30, {0xA1A2A3A4, 0xB1B2B3B4, 0xC1C2C3C4, 0xD1D2D3D4});
    call(velm_sound_heap_setup, {kBlock, 0x1000});

    for (std::uint32_t i = 0; i < 0x1000; ++i) {
        ASSERT_EQ(mem.u8(kBlock + i), 0) << "byte " << i;
    }
    EXPECT_EQ(mem.u32(kBlock - 4), 0xDEADBEEF);
    EXPECT_EQ(mem.u32(kBlock + 0x1000), 0xCAFEF00D);
    EXPECT_EQ(call(velm_audio_heap_get).v0(), kSoundHeap);
    EXPECT_EQ(record(kSoundHeap).base, kBlock);
    for (std::uint32_t i = 0; i < 256; ++i) {
        ASSERT_EQ(sound_alloc(16), kBlock + 16 * i) << "allocation " << i;
    }
    EXPECT_EQ(sound_alloc(16), 0u);
    EXPECT_EQ(call(velm_audio_heap_used).v0(), 0x1000u);
    EXPECT_EQ(ram.read_words(0x8007FF30, 4),
              (std::vector<std::uint32_t>{0xA1A2A3A4, 0xB1B2B3B4, 0xC1C2C3C4, 0xD1D2D3D4}));
}

TEST_F(AudioHeapTest, UsedCountsTheRoundedBytesHandedOut) {
    call(velm_sound_heap_setup, {0x80200008, 0x1000});
    sound_alloc(28);
    sound_alloc(1);
    EXPECT_EQ(call(velm_audio_heap_used).v0(), 48u);
    EXPECT_EQ(record(kSoundHeap).current, 0x80200040u);
}

TEST_F(AudioHeapTest, AFailedAllocationThatTheCallerNeedsEndsTheProgramNamingIt) {
    call(velm_sound_heap_setup, {kBlock, 0x20});
    EXPECT_EQ(sound_heap_alloc_or_exit(rdram, &ctx, 0x20, "the voices"), kBlock);
    EXPECT_EXIT(sound_heap_alloc_or_exit(rdram, &ctx, 4, "the voices"), ::testing::ExitedWithCode(80),
                "Sound heap exhausted: no 4 bytes for the voices");
}

TEST_F(AudioHeapTest, MemsetWritesTheLowByteToExactlyCountBytes) {
    const std::vector<std::uint8_t> around{0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87, 0x98};
    ram.write_bytes(kBlock, around);
    call(velm_audio_memset, {kBlock + 1, 0x1A5, 6});
    EXPECT_EQ(ram.read_bytes(kBlock, 9),
              (std::vector<std::uint8_t>{0x10, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0x87, 0x98}));
    call(velm_audio_memset, {kBlock + 1, 0x33, 0});
    EXPECT_EQ(mem.u8(kBlock + 1), 0xA5);
}

struct MoveCase {
    const char* name;
    std::uint32_t destination;
    std::uint32_t source;
    std::uint32_t count;
    std::vector<std::uint8_t> after;
};

class AudioMemmove : public AudioHeapTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(AudioMemmove, CopiesOverlappingAreasWithoutRepeatingBytes) {
    const MoveCase& c = GetParam();
    ram.write_bytes(kBlock, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});
    call(velm_audio_memmove, {kBlock + c.destination, kBlock + c.source, c.count});
    EXPECT_EQ(ram.read_bytes(kBlock, 8), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, AudioMemmove,
    ::testing::Values(MoveCase{"UpByOne", 2, 1, 4, {0x11, 0x22, 0x22, 0x33, 0x44, 0x55, 0x77, 0x88}},
                      MoveCase{"DownByOne", 1, 2, 4, {0x11, 0x33, 0x44, 0x55, 0x66, 0x66, 0x77, 0x88}},
                      MoveCase{"UpByThree", 3, 0, 5, {0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 0x44, 0x55}},
                      MoveCase{"Apart", 5, 0, 3, {0x11, 0x22, 0x33, 0x44, 0x55, 0x11, 0x22, 0x33}},
                      MoveCase{"Nothing", 4, 0, 0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string{info.param.name}; });

}  // namespace
