#include "runtime/rsp_dmem.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

struct FillCase {
    std::uint32_t address;
    std::uint32_t count;
};

// Fills that start and end inside a word, cover whole words, run past 0xFFF into 0x000, or set
// nothing, each against the byte-by-byte rule: byte A of DMEM lives at index (A & 0xFFF) ^ 3.
TEST(RspDmem, FillSetsExactlyTheBytesOfTheRun) {
    const FillCase cases[] = {{0x100, 0},  {0x101, 2}, {0x103, 1},  {0x100, 16},     {0x102, 13},    {0x0FF, 0x20},
                              {0xFF8, 16}, {0xFFD, 9}, {0x1004, 8}, {0x000, 0x1000}, {0x7FE, 0x1000}};
    for (const FillCase& c : cases) {
        std::array<std::uint8_t, kRspDmemSize> image{};
        for (std::uint32_t i = 0; i < kRspDmemSize; ++i) {
            image[i] = static_cast<std::uint8_t>(i * 7 + 1);
        }
        std::array<std::uint8_t, kRspDmemSize> expected = image;
        for (std::uint32_t i = 0; i < c.count; ++i) {
            expected[((c.address + i) & kRspDmemAddressMask) ^ 3] = 0xA5;
        }
        RspDmem{image.data()}.fill(c.address, 0xA5, c.count);
        EXPECT_EQ(image, expected) << "fill of " << c.count << " bytes at 0x" << std::hex << c.address;
    }
}

}  // namespace
