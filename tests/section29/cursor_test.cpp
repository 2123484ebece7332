// Section 29's aiming cursor under the lockstep stand-in: the twins' step over the board's one
// window, 150 below and 100 above its centre, with section 29's six-byte step records, and the
// stick move no routine calls.
#include "game/section29/cursor.h"
#include "game/section00/controller_tables.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "section29_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace cursor_test {

using namespace section29_test;
namespace s0 = game::section00;

std::uint32_t board_cursor_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

constexpr std::uint32_t kPlayer = 3;
constexpr float kCentreX = -20.0f;
constexpr float kCentreY = 35.0f;

class Section29Cursor : public Section29Test {
protected:
    Section29Cursor() {
        mem.set_f32(s29::kBoardCentre, kCentreX);
        mem.set_f32(s29::kBoardCentre + 4, kCentreY);
        place(kCentreX, kCentreY);
        // The neighbours' records stay as they are.
        mem.set_s16(s29::cursor_step_address(kPlayer - 1) + 4, 0x1234);
    }
    static constexpr std::uint32_t kCursor = s0::objects::record(48 + kPlayer);
    void place(float x, float y) const {
        mem.set_f32(kCursor, x);
        mem.set_f32(kCursor + 4, y);
    }
    float x() const { return mem.f32(kCursor); }
    float y() const { return mem.f32(kCursor + 4); }
    void stick(std::int8_t sx, std::int8_t sy) const {
        mem.set_s8(s0::kPadStickX + kPlayer, sx);
        mem.set_s8(s0::kPadStickY + kPlayer, sy);
    }
    s29::velm_s29_cursor_step_record steps() const { return {mem, s29::cursor_step_address(kPlayer)}; }
    void step() { run(velm_s29_cursor_step, {kPlayer, kCursor}); }
};

TEST_F(Section29Cursor, APushOf61MovesTenAStepForFiveSteps) {
    stick(0, 61);
    for (int call = 1; call <= 5; ++call) {
        step();
        ASSERT_EQ(board_cursor_bits(y()), board_cursor_bits(kCentreY + 10.0f * static_cast<float>(call)));
    }
    EXPECT_EQ(steps().remaining, 0);
    EXPECT_EQ(steps().step_y, 10);
    EXPECT_EQ(board_cursor_bits(x()), board_cursor_bits(kCentreX));
    EXPECT_EQ(mem.s16(s29::cursor_step_address(kPlayer - 1) + 4), 0x1234);
}

TEST_F(Section29Cursor, TheBoardWindowIsWiderBelow) {
    // 40 ahead of centre + 40 is centre + 80, short of the bound at + 100; from centre + 60 it
    // would reach the bound itself.
    place(kCentreX + 40.0f, kCentreY);
    stick(61, 0);
    step();
    EXPECT_EQ(steps().remaining, 40);
    place(kCentreX + 60.0f, kCentreY);
    steps().remaining = 0;
    step();
    EXPECT_EQ(steps().remaining, 0);
    EXPECT_EQ(board_cursor_bits(x()), board_cursor_bits(kCentreX + 60.0f));
    // Below: centre - 100 moves to centre - 140, inside - 150.
    place(kCentreX - 100.0f, kCentreY);
    stick(-61, 0);
    step();
    EXPECT_EQ(steps().remaining, -40);
    EXPECT_EQ(board_cursor_bits(x()), board_cursor_bits(kCentreX - 110.0f));
}

TEST_F(Section29Cursor, ADiagonalPushMovesAlongXAfterOneDraw) {
    mem.set_u16(s0::kRandomState, 0x0101);
    stick(70, 70);
    step();
    EXPECT_EQ(board_cursor_bits(x()), board_cursor_bits(kCentreX + 10.0f));
    EXPECT_EQ(board_cursor_bits(y()), board_cursor_bits(kCentreY));
    EXPECT_EQ(mem.u16(s0::kRandomState), static_cast<std::uint16_t>(0x0101u * 549u - 1u));
}

TEST_F(Section29Cursor, TheStickMoveStaysInsideTheBoard) {
    place(kCentreX + 96.0f, kCentreY - 140.0f);
    stick(60, -60);
    call(velm_s29_cursor_stick_move, {kPlayer, kCursor});
    // x + 9 passes centre + 100; y - 9 lands on centre - 149, inside.
    EXPECT_EQ(board_cursor_bits(x()), board_cursor_bits(kCentreX + 96.0f));
    EXPECT_EQ(board_cursor_bits(y()), board_cursor_bits(kCentreY - 149.0f));
}

}  // namespace cursor_test
