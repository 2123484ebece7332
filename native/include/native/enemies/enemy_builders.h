#pragma once
// The common equation shapes made from what an enemy's routine has in its registers and memory
// while it is recorded: waves driven by halfword angle counters, copies of the heading, the swing
// of the hinged kinds and the following of another enemy's position.

#include "native/enemies/enemy_period.h"

#include <cstdint>

namespace velm::native_enemy {

// The game keeps doubles as two words, the most significant at the lower address.
double native_enemy_game_double(std::uint8_t* rdram, std::uint32_t address);

// A wave of a counter the routine has already advanced by `step`:
// phase (counter − step)·phase_scale + phase_offset, rate step·phase_scale.
Equation native_enemy_counter_wave(std::uint8_t* rdram, std::uint32_t counter_address, double step, double phase_scale,
                                   double phase_offset, std::uint32_t scale_address, double amplitude, double bias,
                                   std::uint32_t kind, std::int32_t address, float end);
Equation native_enemy_counter_wave_plain(std::uint8_t* rdram, std::uint32_t counter_address, double step,
                                         std::uint32_t scale_address, double amplitude, double bias, std::uint32_t kind,
                                         std::int32_t address, float end);
// As the plain wave with the step the angle-rate tracker confirms for the enemy being recorded.
Equation native_enemy_tracked_counter_wave(std::uint8_t* rdram, const EnemyActorIdentity& enemy,
                                           std::uint32_t counter_address, double candidate_step,
                                           std::uint32_t scale_address, double amplitude, double bias,
                                           std::uint32_t kind, std::int32_t address, float end);
// The equation of another object's position axis: its recorded motion when the object is a
// recorded enemy whose position the guest still holds, else its current value.
Equation native_enemy_axis_follow_equation(std::uint8_t* rdram, const EnemyActorIdentity& identity,
                                           std::uint32_t object, std::int32_t axis);
// The heading's equation (work +4) moved to another address and end value.
Equation native_enemy_heading_copy(std::uint8_t* rdram, std::uint32_t work, std::int32_t address, float end);
// The two-piece swing of a hinged part, driven by the work halfword +0x3C, its rate the game's
// double at `scale_address` (the section's own constant).
Equation native_enemy_swing_wave(std::uint8_t* rdram, std::uint32_t work, std::uint32_t scale_address, bool closing,
                                 std::int32_t address, float end);
// The game's triangle over a 48-frame cycle, times the section's double at `scale_address`.
double native_enemy_triangle_24_48(std::uint8_t* rdram, double x, std::uint32_t scale_address);

}  // namespace velm::native_enemy
