// Section 27's board set-up: the twins' steps (twin_setup.cpp) over nine panels, one order for
// every player's grid.
#include "game/section27/setup.h"

#include "game/section27/addresses.h"
#include "game/throwing_twins/twin_setup.h"

using namespace game::section27;

void velm_s27_panel_order_shuffle(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::panel_order_shuffle(rdram, ctx, kPanelOrder, static_cast<std::int32_t>(kPanelsPerPlayer),
                                             "velm_s27_panel_order_shuffle");
}

void velm_s27_cursor_step_reset(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::cursor_step_reset(rdram, ctx, kCursorSteps, velm_s27_cursor_step_record::kSize / 2);
}

void velm_s27_camera_setup(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::camera_setup(rdram, ctx, {153.0f, 504.0f, 15.5f, 480.0f});
}

void velm_s27_camera_pad_adjust(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::camera_pad_adjust(rdram, ctx);
}
