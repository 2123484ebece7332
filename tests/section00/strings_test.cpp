// Memory and string routines on guest memory, where bytes live at their address XOR 3: copies in
// both directions over overlapping ranges, clears and fills of unaligned ranges, search and length.
#include "game/section00/strings.h"
#include "section00_fixture.h"

#include <numeric>

namespace {

using namespace section00_test;

constexpr std::uint32_t kBuffer = 0x80200000;
constexpr std::uint32_t kOtherString = 0x80200100;

class StringsTest : public Section00Test {
protected:
    void fill_counting(std::uint32_t address, std::uint32_t count) const {
        for (std::uint32_t i = 0; i < count; ++i) {
            mem.set_u8(address + i, static_cast<std::uint8_t>(i + 1));
        }
    }
};

TEST_F(StringsTest, OverlapSafeCopyEqualsTheSourceAsItWas) {
    struct Case {
        std::uint32_t source_offset, destination_offset, count;
    };
    const Case cases[] = {
        {0, 1, 20},   // destination just above the source: copied backward
        {1, 0, 20},   // just below: forward
        {0, 4, 40},   // same alignment, overlapping by whole words
        {3, 7, 33},   // same alignment modulo 4, unaligned ends
        {0, 64, 16},  // apart
    };
    for (const Case& c : cases) {
        ram.clear(kBuffer, 0x100);
        fill_counting(kBuffer + c.source_offset, c.count);
        const auto before = ram.read_bytes(kBuffer + c.source_offset, c.count);
        const auto result = call()
                                .arg(kBuffer + c.source_offset)
                                .arg(kBuffer + c.destination_offset)
                                .arg(c.count)
                                .call(velm_copy_bytes)
                                .v0();
        EXPECT_EQ(result, kBuffer + c.destination_offset);
        EXPECT_EQ(ram.read_bytes(kBuffer + c.destination_offset, c.count), before)
            << c.source_offset << " -> " << c.destination_offset;
    }
}

TEST_F(StringsTest, CopyOfNothingWritesNothing) {
    fill_counting(kBuffer, 8);
    mem.fill(kOtherString, 0xAA, 8);
    EXPECT_EQ(call().arg(kBuffer).arg(kOtherString).arg(0).call(velm_copy_bytes).v0(), kOtherString);
    EXPECT_EQ(ram.read_bytes(kOtherString, 8), std::vector<std::uint8_t>(8, 0xAA));
}

TEST_F(StringsTest, ClearAndFillTouchExactlyTheirRange) {
    mem.fill(kBuffer, 0xAA, 32);
    call().arg(kBuffer + 3).arg(13).call(velm_zero_bytes);
    std::vector<std::uint8_t> expected(32, 0xAA);
    std::fill(expected.begin() + 3, expected.begin() + 16, 0);
    EXPECT_EQ(ram.read_bytes(kBuffer, 32), expected);

    EXPECT_EQ(call().arg(kBuffer + 1).arg(0x1234).arg(6).call(velm_memset).v0(), kBuffer + 1);
    std::fill(expected.begin() + 1, expected.begin() + 7, 0x34);  // only the low byte of the value
    EXPECT_EQ(ram.read_bytes(kBuffer, 32), expected);
}

TEST_F(StringsTest, ForwardCopyReturnsTheDestination) {
    fill_counting(kBuffer + 1, 9);
    EXPECT_EQ(call().arg(kOtherString + 2).arg(kBuffer + 1).arg(9).call(velm_memcpy).v0(), kOtherString + 2);
    EXPECT_EQ(ram.read_bytes(kOtherString + 2, 9), ram.read_bytes(kBuffer + 1, 9));
}

TEST_F(StringsTest, CharacterSearchAndLength) {
    put_string(kBuffer, "abc\xE9");
    struct Case {
        std::uint32_t character;
        std::uint32_t found;
    };
    const Case cases[] = {
        {'a', kBuffer}, {'c', kBuffer + 2},  {0, kBuffer + 4},      // the terminator is found
        {'d', 0},       {0xE9, kBuffer + 3}, {0x1E9, kBuffer + 3},  // the low byte, as a signed byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call().arg(kBuffer).arg(c.character).call(velm_strchr).v0(), c.found) << c.character;
    }
    EXPECT_EQ(call().arg(kBuffer).call(velm_strlen).v0(), 4u);
    put_string(kOtherString, "");
    EXPECT_EQ(call().arg(kOtherString).call(velm_strlen).v0(), 0u);
}

TEST_F(StringsTest, ByteComparison) {
    fill_counting(kBuffer, 40);
    fill_counting(kOtherString, 40);
    EXPECT_EQ(call().arg(kBuffer).arg(kOtherString).arg(40).call(velm_bytes_differ).v0(), 0u);
    mem.set_u8(kOtherString + 39, 0);
    EXPECT_EQ(call().arg(kBuffer).arg(kOtherString).arg(40).call(velm_bytes_differ).v0(), 1u);
    EXPECT_EQ(call().arg(kBuffer).arg(kOtherString).arg(39).call(velm_bytes_differ).v0(), 0u);
    EXPECT_EQ(call().arg(kBuffer).arg(kOtherString).arg(0).call(velm_bytes_differ).v0(), 0u);
}

TEST_F(StringsTest, VerticalScaleGoesIntoTheGameVideoRecordWithItsChangedFlag) {
    constexpr std::uint32_t kRecord = 0x80200400;
    mem.set_u32(game::section00::kViStateRecordPointer, kRecord);
    mem.set_u16(kRecord, 0x0011);
    call().f12(0.8333f).call(velm_vi_set_y_scale);
    EXPECT_EQ(mem.f32(kRecord + 0x24), 0.8333f);
    EXPECT_EQ(mem.u16(kRecord), 0x0015);
}

}  // namespace
