#pragma once
// The player's motion: the tick's input from a playing demo, the stick level and direction, ground
// turning and the speed drive toward the character's speed of a stick level, steering in the air,
// in flight and in float mode, and the velocity the collision move then applies, with gravity.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_MOTION(F, ALIAS)                                    \
    F(velm_player_demo_input_step, 0x801BEE28, 0xA8)                              \
    F(velm_player_stick_level_update, 0x801C0A64, 0x118)                          \
    /* -> v0 0 stick at rest, 1 along the heading, 2 forward half, 3 backward. */ \
    F(velm_player_stick_direction_class, 0x801C0B7C, 0x100)                       \
    F(velm_player_turn_to_stick, 0x801C1594, 0xD0)                                \
    /* a0 stick level. */                                                         \
    F(velm_player_speed_approach, 0x801C1664, 0x1BC)                              \
    F(velm_player_air_steer, 0x801C1820, 0x21C)                                   \
    F(velm_player_set_velocity_from_heading, 0x801C0E3C, 0x84)                    \
    F(velm_player_set_velocity_3d, 0x801C0D88, 0xB4)                              \
    F(velm_player_set_vertical_from_pitch, 0x801C0EC0, 0x5C)                      \
    F(velm_player_apply_gravity, 0x801C0F1C, 0xBC)                                \
    /* a0 nonzero: brake. */                                                      \
    F(velm_player_flight_speed, 0x801C1A3C, 0xA0)                                 \
    F(velm_player_flight_steer, 0x801C1ADC, 0x30C)                                \
    F(velm_player_float_steer, 0x801C1DE8, 0x1FC)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_MOTION)

namespace game::section03 {

// Degree-to-radian doubles of the module's data, one per velocity routine.
constexpr std::uint32_t kVelocity3dRadians = 0x80210588;
constexpr std::uint32_t kVelocityFromHeadingRadians = 0x80210590;
constexpr std::uint32_t kVerticalFromPitchRadians = 0x80210598;

// The player never falls faster than this per tick.
constexpr float kPlayerTerminalSpeed = -55.0f;
// A demo record whose stick x is this ends the demo's table.
constexpr std::int16_t kDemoInputEnd = 10000;

}  // namespace game::section03
