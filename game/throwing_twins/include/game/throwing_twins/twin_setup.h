#pragma once
// The set-up steps of both twins whose code is one but for the board: the panel order's shuffle,
// the cursor step's reset and the camera's pose; and the camera's pad adjustment no routine calls.

#include "runtime/guest_context.h"

#include <cstdint>

namespace game::twin_throwing {

// A random order of 0 .. count - 1 into the s16 table at `order`: each entry drawn below count
// until it differs from every other entry.
void panel_order_shuffle(std::uint8_t* rdram, guest_context* ctx, std::uint32_t order, std::int32_t count,
                         const char* routine);

// a0 player p: its cursor step record of `halfwords` s16 at `records` cleared.
void cursor_step_reset(std::uint8_t* rdram, guest_context* ctx, std::uint32_t records, std::uint32_t halfwords);

struct CameraPose {
    float target_y;
    float target_z;
    float pitch;
    float distance;
};

// a0 camera n: the section's view over its board.
void camera_setup(std::uint8_t* rdram, guest_context* ctx, const CameraPose& pose);

// a0 a camera record, a1 controller n: the camera turned, raised, pulled and pushed by the
// buttons held, each on its own and in a fixed order.
void camera_pad_adjust(std::uint8_t* rdram, guest_context* ctx);

}  // namespace game::twin_throwing
