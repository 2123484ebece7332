// The other-mode, render-mode and combiner views read every field from its place, the composers put
// it there, and the game's recurring words composed from them are the words its display lists
// hold. The hand-encoded fixtures give each field its own value, so a field read from or written to
// a neighbour's place shows.
#include "formats/display_list.h"
#include "game/section00/display_list.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace mode_words_test {

namespace gbi = formats::gbi;

// Colour (9, 10, 17, 2) and alpha (1, 3, 4, 5) in cycle 0, colour (11, 12, 21, 6) and alpha
// (7, 0, 2, 6) in cycle 1, encoded by hand after the G_SETCOMBINE layout.
constexpr gbi::CombineInputs kColor0{9, 10, 17, 2}, kAlpha0{1, 3, 4, 5}, kColor1{11, 12, 21, 6}, kAlpha1{7, 0, 2, 6};
constexpr std::uint32_t kCombineW0 = 0xFC989975, kCombineW1 = 0xACE93B86;

TEST(CombineMode, ReadsAndWritesEachInputAtItsPlace) {
    const gbi::CombineMode read{kCombineW0, kCombineW1};
    EXPECT_EQ(read.color(0), kColor0);
    EXPECT_EQ(read.alpha(0), kAlpha0);
    EXPECT_EQ(read.color(1), kColor1);
    EXPECT_EQ(read.alpha(1), kAlpha1);
    const gbi::CombineMode written = gbi::set_combine(kColor0, kAlpha0, kColor1, kAlpha1);
    EXPECT_EQ(written.w0, kCombineW0);
    EXPECT_EQ(written.w1, kCombineW1);
    // The rasteriser keeps the first word in the low half.
    const gbi::CombineMode pair = gbi::CombineMode::from_pair(std::uint64_t{kCombineW1} << 32 | kCombineW0);
    EXPECT_EQ(pair.color(1), kColor1);
    EXPECT_EQ(pair.alpha(0), kAlpha0);
}

TEST(OtherMode, TheUpperHalfReadsEachField) {
    // Alpha dither 1, colour dither 2, key on, filter 3, lut 2, lod on, detail 2, perspective on,
    // cycle type 2 (copy).
    const gbi::OtherModeHigh high{0x002DB190};
    EXPECT_EQ(high.alpha_dither(), 1u);
    EXPECT_EQ(high.color_dither(), 2u);
    EXPECT_EQ(high.combine_key(), 1u);
    EXPECT_EQ(high.texture_filter(), 3u);
    EXPECT_EQ(high.texture_lut(), 2u);
    EXPECT_EQ(high.texture_lod(), 1u);
    EXPECT_EQ(high.texture_detail(), 2u);
    EXPECT_EQ(high.texture_perspective(), 1u);
    EXPECT_EQ(high.cycle_type(), gbi::other_mode_h::kCycleCopy);
}

// Alpha compare 2, depth source prim, anti-alias, depth update, colour on coverage, coverage
// destination 3, depth mode 2, coverage times alpha, force blend; blender cycle 0 (1, 2, 3, 0),
// cycle 1 (2, 3, 0, 1).
constexpr std::uint32_t kLow = 0x6BC15BAE;
constexpr gbi::BlenderCycle kBlend0{1, 2, 3, 0}, kBlend1{2, 3, 0, 1};

TEST(OtherMode, TheLowerHalfReadsEachFieldAndTheRenderModeComposesThem) {
    const gbi::OtherModeLow low{kLow};
    EXPECT_EQ(low.alpha_compare(), 2u);
    EXPECT_EQ(low.depth_source(), 1u);
    EXPECT_EQ(low.anti_alias(), 1u);
    EXPECT_EQ(low.depth_compare(), 0u);
    EXPECT_EQ(low.depth_update(), 1u);
    EXPECT_EQ(low.image_read(), 0u);
    EXPECT_EQ(low.color_on_coverage(), 1u);
    EXPECT_EQ(low.coverage_destination(), 3u);
    EXPECT_EQ(low.depth_mode(), 2u);
    EXPECT_EQ(low.coverage_times_alpha(), 1u);
    EXPECT_EQ(low.alpha_coverage_select(), 0u);
    EXPECT_EQ(low.force_blend(), 1u);
    EXPECT_EQ(low.blender(0), kBlend0);
    EXPECT_EQ(low.blender(1), kBlend1);
    const std::uint32_t composed = gbi::render_mode({.anti_alias = true,
                                                     .depth_update = true,
                                                     .color_on_coverage = true,
                                                     .coverage_times_alpha = true,
                                                     .force_blend = true,
                                                     .coverage_destination = 3,
                                                     .depth_mode = 2},
                                                    kBlend0, kBlend1);
    // The render mode leaves the alpha compare and the depth source to their own commands.
    EXPECT_EQ(composed, kLow & ~0x7u);
}

// The recurring words of the game's 2D drawing, as its display lists hold them.
TEST(GameModeWords, AreTheWordsTheGameWrites) {
    namespace s0 = game::section00::gbi;
    EXPECT_EQ(s0::kRenderTranslucentSurface, 0x00504240u);
    EXPECT_EQ(s0::kRenderTranslucentSurfaceAa, 0x005041C8u);
    EXPECT_EQ(s0::kCombineTexel0TimesPrimitive.w0, 0xFC119623u);
    EXPECT_EQ(s0::kCombineTexel0TimesPrimitive.w1, 0xFF2FFFFFu);
}

}  // namespace mode_words_test
