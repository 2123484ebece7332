// Section 27's aiming cursor: the twins' cursor step and stick move (twin_cursor.cpp) over the
// window of 70 (the stick move's 100) around the player's lane point.
#include "game/section27/cursor.h"

#include "game/section27/addresses.h"
#include "game/throwing_twins/twin_cursor.h"
#include "runtime/guest_context.h"

using namespace game::section27;

void velm_s27_cursor_step(std::uint8_t* rdram, guest_context* ctx) {
    constexpr game::twin_throwing::CursorStepLayout kLayout{
        .rom = kRomAddress,
        .routine = fn::velm_s27_cursor_step,
        .records = kCursorSteps,
        .shift_a = 2,
        .shift_b = 2,
        .remaining = 0x02,
        .step_x = 0x04,
        .step_y = 0x06,
        .point = reg::s4,
        .centres = kLanePositions,
        .per_player = true,
        .below = 70.0f,
        .above = 70.0f,
        .x_site = 0x324,
        .y_site = 0x340,
    };
    game::twin_throwing::cursor_step(rdram, ctx, kLayout);
}

void velm_s27_cursor_stick_move(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::cursor_stick_move(rdram, ctx, {kLanePositions, true, 100.0f, 100.0f});
}
