// The draw-state globals, their setters and the per-scene reset.
#include "game/section00/draw_state.h"
#include "section00_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace game::section00;
using section00_test::Section00Test;

TEST_F(Section00Test, DrawStateSettersAndTheirReset) {
    call(velm_set_draw_mode, {3});
    call(velm_set_draw_param, {0});
    call(velm_set_draw_param2, {7});
    call(velm_set_draw_colour, {0x12345602, 0x1A1, 0x2B2, 0x3C3});
    EXPECT_EQ(mem.u32(kDrawMode), 3u);
    EXPECT_EQ(mem.u32(kDrawParam), 0u);
    EXPECT_EQ(mem.u32(kDrawParam2), 7u);
    EXPECT_EQ(mem.u32(kDrawColourMode), 0x12345602u) << "the mode keeps the whole word";
    EXPECT_EQ(mem.u8(kDrawColourRed), 0xA1);
    EXPECT_EQ(mem.u8(kDrawColourGreen), 0xB2);
    EXPECT_EQ(mem.u8(kDrawColourBlue), 0xC3);

    call(velm_draw_state_reset);
    EXPECT_EQ(mem.u32(kDrawMode), 0u);
    EXPECT_EQ(mem.u32(kDrawParam), 1u) << "depth buffering on by default";
    EXPECT_EQ(mem.u32(kDrawParam2), 0u);
    EXPECT_EQ(mem.u32(kDrawColourMode), 0u);
    EXPECT_EQ(mem.u8(kDrawColourRed), 0);
    EXPECT_EQ(mem.u8(kDrawColourGreen), 0);
    EXPECT_EQ(mem.u8(kDrawColourBlue), 0);
}

}  // namespace
