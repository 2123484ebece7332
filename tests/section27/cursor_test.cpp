// Section 27's aiming cursor under the lockstep stand-in: a push past the threshold of 60 moves
// the cursor by 10 a call over five calls, inside the window of 70 around the player's lane point;
// a diagonal push moves along x after one draw of the generator. The stick move no routine calls
// steps by 0, 4 or 9 inside its window of 100.
#include "game/section27/cursor.h"
#include "game/section00/controller_tables.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "section27_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace cursor_test {

using namespace section27_test;
namespace s0 = game::section00;

std::uint32_t cursor_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

constexpr std::uint32_t kPlayer = 1;
constexpr float kLaneX = 200.0f;
constexpr float kLaneY = -30.0f;
constexpr std::uint16_t kSeed = 0x3A7D;

class Section27Cursor : public Section27Test {
protected:
    Section27Cursor() {
        mem.set_f32(s27::kLanePositions + 12 * kPlayer, kLaneX);
        mem.set_f32(s27::kLanePositions + 12 * kPlayer + 4, kLaneY);
        mem.set_f32(s27::kLanePositions + 12 * kPlayer + 8, 555.0f);
        place(kLaneX, kLaneY);
        mem.set_u16(s0::kRandomState, kSeed);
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
    s27::velm_s27_cursor_step_record steps() const { return {mem, s27::cursor_step_address(kPlayer)}; }
    void step() { run(velm_s27_cursor_step, {kPlayer, kCursor}); }
};

TEST_F(Section27Cursor, APushOf61MovesTenAStepForFiveSteps) {
    mem.set_s16(s27::cursor_step_address(kPlayer), 0x5A5A);  // +0, which the step never touches
    stick(61, 0);
    const std::vector<std::int16_t> remaining{40, 30, 20, 10, 0};
    for (int call = 1; call <= 5; ++call) {
        step();
        ASSERT_EQ(cursor_bits(x()), cursor_bits(kLaneX + 10.0f * static_cast<float>(call))) << "call " << call;
        EXPECT_EQ(steps().remaining, remaining[static_cast<std::size_t>(call - 1)]) << "call " << call;
        EXPECT_EQ(cursor_bits(y()), cursor_bits(kLaneY));
    }
    EXPECT_EQ(steps().step_x, 10);
    // Held on, the next move would end 90 past the lane point: refused, and the record stays idle.
    step();
    EXPECT_EQ(cursor_bits(x()), cursor_bits(kLaneX + 50.0f));
    EXPECT_EQ(steps().remaining, 0);
    EXPECT_EQ(steps().step_x, 0);
    EXPECT_EQ(mem.s16(s27::cursor_step_address(kPlayer)), 0x5A5A);
    // Back the other way.
    stick(-61, 0);
    step();
    EXPECT_EQ(cursor_bits(x()), cursor_bits(kLaneX + 40.0f));
    EXPECT_EQ(steps().remaining, -40);
    EXPECT_EQ(steps().step_x, -10);
    EXPECT_EQ(mem.u16(s0::kRandomState), kSeed);
}

TEST_F(Section27Cursor, APushOf60DoesNothing) {
    for (const std::int8_t push : {60, -60}) {
        place(kLaneX + 0.5f, kLaneY - 0.25f);
        stick(push, push);
        step();
        EXPECT_EQ(cursor_bits(x()), cursor_bits(kLaneX + 0.5f)) << int{push};
        EXPECT_EQ(cursor_bits(y()), cursor_bits(kLaneY - 0.25f)) << int{push};
        EXPECT_EQ(steps().remaining, 0);
    }
    EXPECT_EQ(mem.u16(s0::kRandomState), kSeed);
}

TEST_F(Section27Cursor, ADiagonalPushMovesAlongXAfterOneDraw) {
    stick(-100, 61);
    step();
    EXPECT_EQ(cursor_bits(x()), cursor_bits(kLaneX - 10.0f));
    EXPECT_EQ(cursor_bits(y()), cursor_bits(kLaneY));
    EXPECT_EQ(steps().step_x, -10);
    EXPECT_EQ(steps().step_y, 0);
    // The game's generator steps x := x * 549 - 1 once.
    EXPECT_EQ(mem.u16(s0::kRandomState), static_cast<std::uint16_t>(kSeed * 549u - 1u));
}

TEST_F(Section27Cursor, APushAlongYMovesY) {
    stick(5, -61);
    for (int call = 1; call <= 5; ++call) {
        step();
    }
    EXPECT_EQ(cursor_bits(y()), cursor_bits(kLaneY - 50.0f));
    EXPECT_EQ(cursor_bits(x()), cursor_bits(kLaneX));
    EXPECT_EQ(steps().step_y, -10);
}

// The window test takes the truncated place, 40 ahead, strictly inside 70 of the lane point.
struct WindowCase {
    std::string name;
    float start_x;
    bool moves;
};

class Section27CursorWindow : public Section27Cursor, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(Section27CursorWindow, MovesOnlyInsideTheWindow) {
    const WindowCase& c = GetParam();
    place(c.start_x, kLaneY);
    stick(80, 0);
    step();
    EXPECT_EQ(cursor_bits(x()), cursor_bits(c.moves ? c.start_x + 10.0f : c.start_x));
    EXPECT_EQ(steps().remaining, c.moves ? 40 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Section27CursorWindow,
                         ::testing::Values(WindowCase{"TruncatedPlaceIsInside", kLaneX + 29.9f, true},
                                           WindowCase{"OnTheBoundIsRefused", kLaneX + 30.0f, false},
                                           WindowCase{"FromTheLowSide", kLaneX - 50.0f, true}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

struct StickMoveCase {
    std::int8_t stick;
    float step;
};

class Section27StickMove : public Section27Cursor, public ::testing::WithParamInterface<StickMoveCase> {};

TEST_P(Section27StickMove, StepsByTheStick) {
    const StickMoveCase& c = GetParam();
    place(kLaneX + 0.75f, kLaneY - 0.75f);
    // y takes the opposite push (127 for -128, the same step).
    stick(c.stick, static_cast<std::int8_t>(c.stick == -128 ? 127 : -c.stick));
    call(velm_s27_cursor_stick_move, {kPlayer, kCursor});
    // The place is truncated first, toward zero, even where the step is 0: 200.75 to 200 and
    // -30.75 to -30.
    EXPECT_EQ(cursor_bits(x()), cursor_bits(kLaneX + c.step));
    EXPECT_EQ(cursor_bits(y()), cursor_bits(kLaneY - c.step));
}

INSTANTIATE_TEST_SUITE_P(Cases, Section27StickMove,
                         ::testing::Values(StickMoveCase{10, 0.0f}, StickMoveCase{-10, 0.0f}, StickMoveCase{11, 4.0f},
                                           StickMoveCase{-11, -4.0f}, StickMoveCase{59, 4.0f}, StickMoveCase{60, 9.0f},
                                           StickMoveCase{-60, -9.0f}, StickMoveCase{127, 9.0f},
                                           StickMoveCase{-128, -9.0f}));

TEST_F(Section27Cursor, TheStickMoveKeepsEachAxisInsideItsWindow) {
    // x would land on lane x + 100 exactly; y moves on.
    place(kLaneX + 96.0f, kLaneY);
    stick(20, 20);
    call(velm_s27_cursor_stick_move, {kPlayer, kCursor});
    EXPECT_EQ(cursor_bits(x()), cursor_bits(kLaneX + 96.0f));
    EXPECT_EQ(cursor_bits(y()), cursor_bits(kLaneY + 4.0f));
}

}  // namespace cursor_test
