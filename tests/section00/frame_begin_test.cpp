// The opening of a frame's display list, word for word: the clears, the fixed opening, the
// previous frame drawn over the screen and the microcode switch.
#include "game/section00/frame_begin.h"
#include "game/section00/addresses.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_build.h"
#include "game/section00/service_wrappers.h"
#include "section00_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace game::section00;
using section00_test::Section00Test;
using Words = std::vector<std::uint32_t>;

class FrameBeginTest : public Section00Test {
protected:
    FrameBeginTest() {
        mem.set_u32(kScreenWidth, 320);
        mem.set_u32(kScreenHeight, 240);
        mem.set_u32(kDepthImage, 0x80000400);
        mem.set_u32(kCurrentBank, frame_bank(0));
        velm_frame_bank bank{mem, frame_bank(0)};
        bank.framebuffer = 0x803B5000;
        bank.previous_framebuffer = 0x803DA800;
        mem.set_u32(kDisplayListPointer, kList);
    }
    // The words appended since the fixture pointed the list at kList.
    Words written() const { return ram.read_words(kList, (mem.u32(kDisplayListPointer) - kList) / 4); }

    static constexpr std::uint32_t kList = 0x80300000;
};

TEST_F(FrameBeginTest, TheDepthClearFillsTheDepthBufferInFillMode) {
    call(velm_frame_clear_depth);
    EXPECT_EQ(written(), (Words{0xFE000000, 0x00000400, 0xE7000000, 0, 0xE3000A01, 0x00300000, 0xE200001C, 0,
                                0xFF10013F, 0x00000400, 0xF7000000, 0xFFFCFFFC, 0xF64FC3BC, 0}));
}

struct ColorCase {
    std::uint32_t clear, red, green, blue;
    Words words;
};

class ColorImage : public FrameBeginTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorImage, PointsAtTheBanksFramebufferAndFillsOnlyWhenAsked) {
    const ColorCase& c = GetParam();
    call(velm_frame_set_color_image, {c.clear, c.red, c.green, c.blue});
    EXPECT_EQ(written(), c.words);
}

INSTANTIATE_TEST_SUITE_P(
    Clears, ColorImage,
    ::testing::Values(
        ColorCase{0, 255, 255, 255, {0xE7000000, 0, 0xFF10013F, 0x003B5000, 0xE7000000, 0, 0xE3000A01, 0}},
        ColorCase{1,
                  255,
                  0,
                  0,
                  {0xE7000000, 0, 0xFF10013F, 0x003B5000, 0xF7000000, 0xF801F801, 0xF64FC3BC, 0, 0xE7000000, 0,
                   0xE3000A01, 0}},
        // Each channel keeps its top five bits; the coverage bit is always set.
        ColorCase{2,
                  0x12,
                  0x34,
                  0x56,
                  {0xE7000000, 0, 0xFF10013F, 0x003B5000, 0xF7000000, 0x11951195, 0xF64FC3BC, 0, 0xE7000000, 0,
                   0xE3000A01, 0}},
        ColorCase{1,
                  0,
                  0,
                  0,
                  {0xE7000000, 0, 0xFF10013F, 0x003B5000, 0xF7000000, 0x00010001, 0xF64FC3BC, 0, 0xE7000000, 0,
                   0xE3000A01, 0}}));

struct OpeningCase {
    std::uint32_t width, height, startup_frames;
    Words words;
};

class Opening : public FrameBeginTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(Opening, CallsTheFixedListsAndWidensForTheHighResolutionScreen) {
    const OpeningCase& c = GetParam();
    mem.set_u32(kScreenWidth, c.width);
    mem.set_u32(kScreenHeight, c.height);
    mem.set_u32(kDrawPassDelay, c.startup_frames);
    call(velm_frame_begin_display_list);
    EXPECT_EQ(written(), c.words);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Opening,
    ::testing::Values(OpeningCase{320, 240, 0, {0xDB060000, 0, 0xDE000000, 0x6FDD0, 0xDE000000, 0x6FDA0}},
                      OpeningCase{
                          320, 240, 1, {0xDB060000, 0, 0xDE000000, 0x6FDD0, 0xDE000000, 0x6FC60, 0xDE000000, 0x6FDA0}},
                      OpeningCase{320, 240, 2, {0xDB060000, 0, 0xDE000000, 0x6FDD0, 0xDE000000, 0x6FDA0}},
                      OpeningCase{640,
                                  480,
                                  0,
                                  {0xDB060000, 0, 0xDE000000, 0x6FDD0, 0xDE000000, 0x6FDA0, 0xED000000, 0x00A00780,
                                   0xDC080008, 0x8006FB10}}));

TEST_F(FrameBeginTest, ThePreviousFrameIsDrawnOnlyWhileItsOverlayIsOn) {
    call(velm_draw_previous_frame);
    EXPECT_EQ(written(), Words{});
}

TEST_F(FrameBeginTest, ThePreviousFrameIsCopiedInBlocksOneTexelLargerThanDrawn) {
    mem.set_u32(kFramebufferBackgroundSwitch, 1);
    call(velm_draw_previous_frame);
    const Words words = written();
    constexpr std::size_t kBlockWords = 22;
    ASSERT_EQ(words.size(), 2 + 75 * kBlockWords);
    EXPECT_EQ(Words(words.begin(), words.begin() + 2), (Words{0xDE000000, 0x6FB98}));
    const Words first_block{0xFD10013F, 0x803DA800, 0xF5102200, 0x07000000, 0xE6000000, 0,
                            0xF4000000, 0x07100040, 0xE7000000, 0,          0xF5102200, 0,
                            0xF2000000, 0x00100040, 0xE4100040, 0,          0xE1000000, 0,
                            0xF1000000, 0x04000400, 0xE7000000, 0};
    EXPECT_EQ(Words(words.begin() + 2, words.begin() + 2 + kBlockWords), first_block);
    // The second block of the first band, and the last block (x 256, y 224).
    EXPECT_EQ(words[2 + kBlockWords + 1], 0x803DA880u);
    EXPECT_EQ(words[2 + kBlockWords + 14], 0xE4200040u);
    EXPECT_EQ(words[2 + kBlockWords + 15], 0x00100000u);
    const std::size_t last = 2 + 74 * kBlockWords;
    EXPECT_EQ(words[last + 1], 0x803FDA00u);
    EXPECT_EQ(words[last + 14], 0xE45003C0u);
    EXPECT_EQ(words[last + 15], 0x00400380u);
}

const Words k2DSwitch{0xE1000000, 0x00079220, 0xDD0007FF, 0x000648A0, 0xDB060000, 0,          0xFCFFFFFF,
                      0xFFFCF279, 0xE3000C00, 0,          0xE2001E01, 1,          0xF9000000, 1};

Words switch_to_3d(std::uint32_t text, std::uint32_t data) {
    return {0xE1000000, data,       0xDD0007FF, text,       0xDB060000, 0,          0xDC080008, 0x8006FB00, 0xDB040004,
            3,          0xDB04000C, 3,          0xDB040014, 0xFFFD,     0xDB04001C, 0xFFFD,     0xD9DCF9FA, 0,
            0xD7000000, 0,          0xDB020000, 0x30,       0xDC08060A, 0x8006FB78, 0xDC08090A, 0x8006FB88, 0xDC080C0A,
            0x8006FB70, 0xDB080000, 0x7D008400, 0xE7000000, 0,          0xE3000A01, 0};
}

struct SwitchCase {
    std::uint32_t selector;
    Words words;
};

class MicrocodeSwitch : public FrameBeginTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MicrocodeSwitch, LoadsTheSelectedMicrocodeAndItsStateBlock) {
    call(velm_s0_remaining_8002F958, {GetParam().selector});
    EXPECT_EQ(written(), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Selectors, MicrocodeSwitch,
                         ::testing::Values(SwitchCase{0, switch_to_3d(0x63510, 0x78E00)},
                                           SwitchCase{3, switch_to_3d(0x63510, 0x78E00)}, SwitchCase{1, k2DSwitch},
                                           SwitchCase{8, k2DSwitch}, SwitchCase{2, switch_to_3d(0x66160, 0x795B0)},
                                           SwitchCase{7, switch_to_3d(0x66160, 0x795B0)}, SwitchCase{4, {}},
                                           SwitchCase{6, {}}, SwitchCase{9, {}}, SwitchCase{0xFFFFFFFF, {}}));

}  // namespace
