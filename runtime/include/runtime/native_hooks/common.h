#pragma once
// What every group of the native-hook registry (runtime/native_hooks.h) shares: the hooks'
// signatures by what the caller hands over, the game defaults several groups use, and the
// declaration of a group's slots. Only <cstdint> and the guest context: a translated file that
// calls one group pays for no other group's types.

#include "runtime/guest_context.h"
#include "runtime/hook_slot.h"

#include <cstdint>

// Hook signatures, by what the caller hands over.
namespace native_hook {
// Reads the registers the site wrote and may replace the ones the site reads back.
using Site = void(std::uint8_t* rdram, guest_context* ctx);
// As Site; nonzero when the hook took the site over.
using Test = bool(std::uint8_t* rdram, guest_context* ctx);
using Rdram = void(std::uint8_t* rdram);
using Query = bool();
using Notice = void();
using TaskQuery = bool(std::uint32_t task);
using AtSite = void(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site);
using WithAddress = void(std::uint8_t* rdram, std::uint32_t address);
using AddressTest = bool(std::uint8_t* rdram, std::uint32_t address);
using Pointer = const void*();
using Mask = std::uint8_t();
using Multiplier = float(float);
// Where a matrix slot of the frame bank is to be stored, and the address its G_MTX carries.
using SlotAddress = std::uint32_t(std::uint8_t* rdram, std::uint32_t slot, std::uint32_t address);
using CommandAddress = std::uint32_t(std::uint32_t address);
using RdramTest = bool(std::uint8_t* rdram);
// The start (end 0) or the end (end 1) of a 2D drawing function, named by its guest address.
using DrawBoundary = void(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function, std::uint32_t end);
using ScreenBit = void(std::uint8_t* rdram, std::uint32_t bit);
// Whether the caller, named by its guest address, takes its once-per-tick step now.
using CallerGate = bool(std::uint32_t function);
using SiteAnswer = std::int32_t(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site);
// The spawner's limit for a squared distance, which the draw distance may widen.
using CullLimit = float(std::uint8_t* rdram, float limit, float distance_squared);
// A per-tick amount, and the amount for the current slice of the tick.
using SliceScale = float(float amount);
using SliceScaleDouble = double(double amount);
// A per-tick speed (or angle) and its per-tick change: how far it carries in the current slice.
using SliceMotion = float(float per_tick, float per_tick_change);
// A cutscene actor's displacement for the slice along one position axis: the actor and its object
// (guest addresses), the axis's byte offset (4 × axis), its per-tick speed and acceleration.
using ActorDisplacement = float(std::uint32_t actor, std::uint32_t object, std::uint32_t axis_offset, float speed,
                                float acceleration);
// As SliceScale; the owner is the guest address of the field the amount changes.
using SliceIncrement = float(float amount, std::uint32_t owner);
// The function that asks; true when the native enemy layer ran it itself.
using RerunFunction = bool(std::uint8_t* rdram, guest_context* ctx, guest_func caller);
// The speed at the end of the slice driven toward the target, bounded by -30 and the top speed;
// the owner is the guest address of the work block.
using DriveStep = float(float speed, float target, float acceleration, float drift, float top_speed,
                        std::uint32_t owner);
// A velocity component formed from a drive's speed: the value, the unit that multiplied the speed,
// the speed's bits as key, the work block as owner and the component's guest address.
using DrivePublication = void(float value, float unit, std::uint32_t key, std::uint32_t owner,
                              std::uint32_t publish_id);
// The vertical speed at the end of the slice under gravity, not below the terminal speed.
using SliceGravity = float(float vertical_speed, float gravity, float terminal_speed, std::uint32_t owner);
// A model's animation time passing a target frame in the current slice; the site id is the section
// number shifted left by 32, OR the guest address of the test.
using FrameReached = bool(std::uint8_t* rdram, std::uint32_t model, float time, float target, std::uint64_t site);
// A model's animation time counting as back at its start; the site id as for FrameReached.
using AtStart = bool(std::uint8_t* rdram, std::uint32_t model, float time, std::uint64_t site);
// 0 on a routine's entry, 1 before it returns.
using ExitLatch = void(std::uint8_t* rdram, guest_context* ctx, std::uint32_t exit);
// A value the native cutscene equations recorded for the owner (a work block) in place of the game's.
using RecordedValue = float(float value, std::uint32_t owner_base);
// One gravity step of a vertical speed; the owner is the guest address of the speed.
using GravityStep = float(float speed, float gravity, std::uint32_t owner);
// A value approaching a target by a per-tick coefficient: where it stands when the tick ends.
using TickApproach = float(float value, float target, double coefficient);
// A scalar of a model's owner (the guest address of the field): whether it is above 0 in this
// slice, and where it stands at the slice's end after a per-tick increment. Guest RAM, because the
// hook checks the value against the field's word.
using ModelScalarTest = bool(std::uint8_t* rdram, std::uint32_t model, std::uint32_t owner, float value);
using ModelScalarUpdate = float(std::uint8_t* rdram, std::uint32_t model, std::uint32_t owner, float value,
                                double increment);
// At a kind routine's entry: its guest address, its section's cartridge address and the routine;
// true when the native enemy layer handled the call.
using EnemyEntry = bool(std::uint8_t* rdram, guest_context* ctx, std::uint32_t vram, std::uint32_t rom,
                        guest_func routine);
// Reads the registers the site wrote; the result takes the place of the value the game forms.
using SiteValue = float(std::uint8_t* rdram, guest_context* ctx);
// A field of the homing shot's source sample (0-2 position, 3 heading, 4 base pitch, 5 interpolated
// base pitch); a0 the record.
using SampleField = float(std::uint8_t* rdram, guest_context* ctx, std::int32_t field);
// a0 a record; a record address or 0.
using RecordAnswer = std::uint32_t(std::uint8_t* rdram, guest_context* ctx);
// A halfword angle of a model's owner (its guest address) and its per-tick increment in degrees:
// the angle at the slice's end, which the hook also writes into the halfword.
using ShortAngle = float(std::uint8_t* rdram, std::uint32_t model, std::uint32_t angle, float increment);
// A float angle of a model's owner (the guest address of the field), its value and its per-tick
// increment in degrees: the angle at the slice's end.
using ModelAngle = float(std::uint8_t* rdram, std::uint32_t model, std::uint32_t owner, float angle, float increment);
using CallFunction = void(std::uint8_t* rdram, guest_context* ctx, guest_func function);
// A value, a per-tick rate and the per-tick cap of its step; the step for the current slice.
using CappedApproach = double(double value, double rate, double cap);
// The camera record in a0, the mode routine's guest address and the routine itself.
using CameraDispatch = void(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine_address, guest_func routine);
// The reach at an animation time, by the reach table the game keeps in guest RAM.
using ReachAtTime = float(std::uint8_t* rdram, float time);
}  // namespace native_hook

// The game defaults beyond hook_slot.h's: the result the game has outside the native mode.
namespace game_default {
// Outside the draw-distance storage a matrix slot stays in its frame bank, and a command carries
// the physical address.
inline std::uint32_t slot_in_bank(std::uint8_t*, std::uint32_t, std::uint32_t address) { return address; }
inline std::uint32_t physical_address(std::uint32_t address) { return address & 0x1FFFFFFF; }
// With the draw-distance multiplier at 1 a distance stays as the game has it.
inline float unscaled(float distance) { return distance; }
// At a draw-distance multiplier of 1 the world's distance limits stay the game's.
inline float unscaled_cull_limit(std::uint8_t*, float limit, float) { return limit; }
// Outside a native slice a per-tick amount is the whole tick's, and a distance is not scaled.
template <typename T, typename... Rest>
T unchanged(T value, Rest...) {
    return value;
}
// The game's own gravity step, which the native cutscene equations take over.
inline float speed_less_gravity(float speed, float gravity, std::uint32_t) { return speed - gravity; }
// Outside a slice a model's scalar is the game's own value, and it moves by the whole tick's step.
inline bool scalar_positive(std::uint8_t*, std::uint32_t, std::uint32_t, float value) { return value > 0.0f; }
inline float scalar_plus_increment(std::uint8_t*, std::uint32_t, std::uint32_t, float value, double increment) {
    return static_cast<float>(static_cast<double>(value) + increment);
}
// The projectiles' gravity step as the game forms it: f0 the vertical speed, f2 the gravity.
inline float vertical_speed_less_gravity(std::uint8_t*, guest_context* ctx) {
    return guest_fpr_s(ctx, 0) - guest_fpr_s(ctx, 2);
}
// Outside a slice a model's scalar stood at its value when the tick began; a function runs as it is.
inline float scalar_value(std::uint8_t*, std::uint32_t, std::uint32_t, float value, double) { return value; }
// Outside a slice the step is the whole tick's, which the caller then caps itself.
inline double value_times_rate(double value, double rate, double) { return value * rate; }
// Outside a slice the camera's mode routine runs once, as the game calls it.
inline void run_camera_routine(std::uint8_t* rdram, guest_context* ctx, std::uint32_t, guest_func routine) {
    routine(rdram, ctx);
}
inline void call_directly(std::uint8_t* rdram, guest_context* ctx, guest_func function) { function(rdram, ctx); }
}  // namespace game_default

// One slot of a group's list (`VELM_NATIVE_HOOKS_<GROUP>(VELM_DECLARE_NATIVE_HOOK)`).
#define VELM_DECLARE_NATIVE_HOOK(hook, signature, game_default_function, served_by) \
    inline constinit HookSlot<native_hook::signature> hook{#hook, served_by, game_default_function};
