#pragma once
// The throw launch and its aiming, whose code is one in both twins: each section hands them its
// addresses and tables and runs them at its own addresses.

#include "runtime/guest_context.h"

#include <cstdint>

namespace game::twin_throwing {

struct LaunchLayout {
    std::uint32_t rom;
    std::uint32_t yaw;
    std::uint32_t pitch;
    std::uint32_t launch;
    // The section's own aiming routines, which the pitch and the launch call directly.
    guest_func yaw_routine;
    guest_func pitch_routine;
    // The player records, 16 (section 27) or 28 (section 29) bytes apart, the character at +0.
    std::uint32_t players;
    std::uint32_t player_size;
    std::uint32_t throws;
    // f32 x, y, z per player, 12 bytes apart; s16 x, y, z per character, 6 bytes apart.
    std::uint32_t lanes;
    std::uint32_t origins;
    std::int32_t depth;
    std::uint32_t radians;  // the f64 degree-to-radian factor
};

// a0 player p -> f0 the yaw from the throw origin to the cursor; f0 untouched without a cursor.
void aim_yaw(std::uint8_t* rdram, guest_context* ctx, const LaunchLayout& layout);
// a0 player p -> f0 the pitch from the throw origin to the cursor; f0 untouched without a cursor.
void aim_pitch(std::uint8_t* rdram, guest_context* ctx, const LaunchLayout& layout);
// a0 player p: the thrown object live at the throw origin, aimed at the cursor.
void throw_launch(std::uint8_t* rdram, guest_context* ctx, const LaunchLayout& layout);

}  // namespace game::twin_throwing
