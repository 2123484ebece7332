// The sprite routine's commands for one cell, with the corners and steps its scales give, and the
// digit strips that draw through it.
#include "game/section20/minigame_sprites.h"
#include "game/section20/minigame_pictures.h"
#include "section20_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace minigame_sprites_test {

using namespace game::section20;
using section20_test::Section20Test;
using section20_test::Words;

constexpr std::uint32_t kTexels = 0x80234560;
constexpr std::uint32_t kPalette = 0x80236780;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

struct CellCase {
    const char* name;
    float x, y, scale_x, scale_y;
    std::uint32_t ulx, uly, lrx, lry;
    std::uint32_t steps;
};

class SpriteCell : public Section20Test, public ::testing::WithParamInterface<CellCase> {};

// A 24-texel cell of the 264-texel strip; the corners in quarter pixels, the steps 5.10.
TEST_P(SpriteCell, TheRectangleAndItsStepsFollowThePositionAndTheScales) {
    const CellCase& c = GetParam();
    call_with_stack(velm_minigame_sprite_draw, {0, 0, bits(c.x), bits(c.y), 24, 24, 264, 24, bits(c.scale_x),
                                                bits(c.scale_y), kTexels, kPalette, 0});
    const Words list = display_list();
    ASSERT_EQ(list.size(), 36u);
    EXPECT_EQ(list[30], 0xE4000000 | (c.lrx << 12) | c.lry) << std::hex << list[30];
    EXPECT_EQ(list[31], (c.ulx << 12) | c.uly) << std::hex << list[31];
    EXPECT_EQ(list[35], c.steps) << std::hex << list[35];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteCell,
    ::testing::Values(CellCase{"OneTexelAPixel", 100.0f, 16.0f, 1.0f, 1.0f, 400, 64, 496, 160, 0x04000400},
                      CellCase{"DoubleSize", 100.0f, 16.0f, 2.0f, 2.0f, 400, 64, 592, 256, 0x02000200},
                      CellCase{"HalfSize", 100.0f, 16.0f, 0.5f, 0.5f, 400, 64, 448, 112, 0x08000800},
                      // 1024 / 3 = 341.33 truncates to 341; 1024 / 0.75 = 1365.33 to 1365.
                      CellCase{"StepsTruncate", 10.0f, 20.0f, 3.0f, 0.75f, 40, 80, 328, 152, 0x01550555},
                      CellCase{"NegativeXWraps", -1.0f, 16.0f, 1.0f, 1.0f, 0xFFC, 64, 92, 160, 0x04000400},
                      // 4 x 1100.25 = 4401 masks to 0x131.
                      CellCase{"CornersMaskTo12Bits", 1100.25f, 0.0f, 1.0f, 1.0f, 0x131, 0, 0x191, 96, 0x04000400}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return info.param.name; });

TEST_F(Section20Test, ALargeDigitIsItsCellOfTheStripInEighteenCommands) {
    // The large strip's texel and palette words.
    mem.set_u32(0x801C33A4, kTexels);
    mem.set_u32(0x801C32C4, kPalette);
    call().f12(100.0f).f14(16.0f).arg(bits(1.0f)).arg(bits(1.0f)).arg(3u).call(velm_minigame_large_digits_draw);
    // Cell 3 of 24 texels: columns 72..95; the strip's row is 132 texel pairs, the cell's line 2.
    const Words expected = {
        0xE3001001, 0x00008000, 0xFD100000, kPalette,   0xE8000000, 0,          0xF5000100, 0x07000000, 0xE6000000,
        0,          0xF0000000, 0x0703C000, 0xE7000000, 0,          0xFD480083, kTexels,    0xF5480400, 0x07000000,
        0xE6000000, 0,          0xF4090000, 0x070BE05C, 0xE7000000, 0,          0xF5400400, 0,          0xF2120000,
        0x0017C05C, 0xF2000000, 0x0005C05C, 0xE41F00A0, 0x00190040, 0xE1000000, 0,          0xF1000000, 0x04000400};
    EXPECT_EQ(display_list(), expected);
}

struct StripCase {
    guest_func draw;
    std::uint32_t texels_word;
    std::uint32_t cell;
    std::uint32_t row_pairs_less_one;
};

// Cell 2 of each strip: the load starts at column 2 x cell, the image row is half the strip.
TEST_F(Section20Test, EachStripDrawsItsOwnTexelsWithItsCellSize) {
    const StripCase strips[] = {{velm_minigame_small_digits_draw, 0x801C34B4, 12, 67},
                                {velm_minigame_small_digits2_draw, 0x801C3400, 12, 67},
                                {velm_minigame_medium_digits_draw, 0x801C3398, 16, 87},
                                {velm_minigame_medium_digits2_draw, 0x801C3340, 16, 87},
                                {velm_minigame_large_digits_draw, 0x801C33A4, 24, 131},
                                {velm_minigame_large_digits2_draw, 0x801C3300, 24, 131}};
    std::uint32_t texels = kTexels;
    for (const StripCase& strip : strips) {
        restart_list();
        mem.set_u32(strip.texels_word, texels);
        call().f12(0.0f).f14(0.0f).arg(bits(1.0f)).arg(bits(1.0f)).arg(2u).call(strip.draw);
        const Words list = display_list();
        ASSERT_EQ(list.size(), 36u);
        EXPECT_EQ(list[14], 0xFD480000 | strip.row_pairs_less_one) << strip.cell;
        EXPECT_EQ(list[15], texels) << strip.cell;
        EXPECT_EQ(list[20], 0xF4000000 | ((2 * 2 * strip.cell) << 12)) << strip.cell;
        EXPECT_EQ(list[30], 0xE4000000 | ((4 * strip.cell) << 12) | (4 * strip.cell)) << strip.cell;
        texels += 0x1000;
    }
}

}  // namespace minigame_sprites_test
