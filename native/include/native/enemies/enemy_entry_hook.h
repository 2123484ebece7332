#pragma once
// The hook at the entry of every enemy behaviour routine: inside the preview's native world update
// it runs the routine once per game tick to record it, and answers every later call of the tick
// itself, so that the routine's motion is evaluated at each presented frame instead.

#include "native/enemies/enemy_period.h"
#include "native/simulation_slice.h"

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_enemy {

// What the recording remembers of the enemy before its routine runs.
struct EnemyStateBefore {
    std::int32_t object_state = 0;
    std::int16_t work_34 = 0;
    // Nonzero once the current state's routine has run: the state was entered on an earlier tick.
    std::uint8_t first_call = 0;
    Vec3 position{};
    std::uint32_t yaw_bits = 0;
    std::uint32_t heading_bits = 0;
};

// True when the call is handled and the routine returns at once.
bool native_enemy_update(std::uint8_t* rdram, guest_context* ctx, std::uint32_t vram, std::uint32_t rom,
                         guest_func routine);

// At the routines that the per-section kinds share with actors the layer does not cover: forwards
// to the kind entry hook only for an enemy whose kind has per-section rows.
bool native_enemy_update_gate(std::uint8_t* rdram, guest_context* ctx, std::uint32_t vram, std::uint32_t rom,
                              guest_func routine);

// Runs the enemy's own routine again on a copy of the register file, with the replay flag set and
// the simulation scope hidden, as the game's road would run it.
void native_enemy_replay_routine(std::uint8_t* rdram, const guest_context* ctx, guest_func routine);

// Turns the finished run into the enemy's record for the slice and stores it.
void native_enemy_build_period(std::uint8_t* rdram, const EnemyActorIdentity& identity, const EnemyStateBefore& before,
                               const native_time::SimulationSlice& slice, guest_func routine);

}  // namespace velm::native_enemy
