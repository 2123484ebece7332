// Section 29's aiming cursor: the twins' cursor step and stick move (twin_cursor.cpp)
// over the one window of the board, 150 below and 100 above its centre.
#include "game/section29/cursor.h"

#include "game/section29/addresses.h"
#include "game/throwing_twins/twin_cursor.h"
#include "runtime/guest_context.h"

using namespace game::section29;

void velm_s29_cursor_step(std::uint8_t* rdram, guest_context* ctx) {
    constexpr game::twin_throwing::CursorStepLayout kLayout{
        .rom = kRomAddress,
        .routine = fn::velm_s29_cursor_step,
        .records = kCursorSteps,
        .shift_a = 1,
        .shift_b = 2,
        .remaining = 0x00,
        .step_x = 0x02,
        .step_y = 0x04,
        .point = reg::s3,
        .centres = kBoardCentre,
        .per_player = false,
        .below = 150.0f,
        .above = 100.0f,
        .x_site = 0x310,
        .y_site = 0x32C,
    };
    game::twin_throwing::cursor_step(rdram, ctx, kLayout);
}

void velm_s29_cursor_stick_move(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::cursor_stick_move(rdram, ctx, {kBoardCentre, false, 150.0f, 100.0f});
}
