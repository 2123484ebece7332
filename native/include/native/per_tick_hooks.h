#pragma once
// Hooks that the translated game code calls at its per-tick sites. Inside a valid simulation scope
// each turns one per-tick quantity into its value for the current slice, so that the slices of a
// tick together reach the state of the whole tick; outside a scope each returns its input unchanged
// (the predicates answer 0, 1 and 1), leaving the game's own path exactly as on the console.
// Owner ids are guest addresses of the game fields concerned, chosen at the call site.

#include <cstdint>

namespace velm::native_time {

// 1 inside a valid scope, else 0; the game branches to its native path on 1.
int velm_native_in_continuous_slice();
// 0 inside a slice that does not end its tick: the game skips its once-per-tick work.
int velm_native_slice_ends_source_tick();
// 0 inside a slice that does not start its tick.
int velm_native_slice_starts_source_tick();

float velm_native_slice_scale_float(float per_tick_increment);
double velm_native_slice_scale_double(double per_tick_increment);
// Displacement over the slice of a speed that grows by `acceleration_bits` (a float's bits) per tick.
float velm_native_slice_displacement(float velocity, std::uint32_t acceleration_bits);
// The slice's share of an angle (degrees) that grows by the increment each tick; called after the
// angle itself was advanced by velm_native_slice_scale_float.
float velm_native_slice_angle_advance(float angle, std::uint32_t increment_bits);
// The part of the distance to a target that a per-tick approach coefficient covers in the slice.
double velm_native_approach_coefficient(double per_tick_coefficient);
// The part of a value that a per-tick retention keeps over the slice.
double velm_native_slice_retention(double per_tick_retention);
// The step towards zero of a value that moves by rate times itself, at most cap, each tick.
double velm_native_capped_approach(double value, double rate, double cap);
// The value an approach towards `target` leaves at the end of the current tick.
double velm_native_source_tick_approach(double current, double target, double per_tick_coefficient);
// A published result for `owner` whose key has exactly the bits of the increment, else its share.
float velm_native_slice_increment(float per_tick_increment, std::int32_t owner);
// The speed at the end of the slice of a fall under gravity down to a terminal speed; publishes the
// slice's displacement for velm_native_slice_increment. The slice that closes a tick the owner
// went through slice by slice reaches the game's own tick exactly, speed and displacement, also
// when the terminal speed binds inside the tick.
float velm_native_slice_gravity(float speed, float gravity, float terminal_speed, std::int32_t owner);
// The value at the end of the slice of a speed driven towards a target and kept within
// [-30, maximum]; records the slice's displacement as a drive result. Only inside a scope. Like the
// gravity hook, the slice that closes a tick reaches the game's tick when the target or a bound binds.
float velm_native_drive(float current, float target, float drive_step, float acceleration, float maximum,
                        std::int32_t owner);
// Republishes the drive result of `drive_owner` with exactly `key_bits` as a motion publication of
// `publish_owner`: {value, multiplier x displacement}.
void velm_native_publish_drive(float value, float multiplier, std::uint32_t key_bits, std::int32_t drive_owner,
                               std::int32_t publish_owner);

}  // namespace velm::native_time
