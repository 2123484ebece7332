#pragma once
// The actor's record beside its object (object slot 1), and the ground height below a point that
// the actor's move and the section's placed objects ask for.

#include "game/function_table.h"
#include "game/section24/addresses.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_ACTOR_RECORD(F, ALIAS)                                                      \
    /* f12 x, f14 y, a2 z (f32 bits), a3 address of the f32 result; v0 the surface's attribute. */ \
    F(velm_s24_ground_height, 0x801C9AD0, 0x64)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_ACTOR_RECORD)

namespace game::section24 {

// The actor record, in the section's zero-initialised globals.
struct velm_s24_actor : GuestRecord {
    explicit velm_s24_actor(GuestMemory mem) : GuestRecord(mem, kActorRecord) {}
    static constexpr std::int32_t kCharacter = 0x00;
    static constexpr std::int32_t kPauseDisabled = 0x04;
    static constexpr std::int32_t kSpeed = 0x14;
    static constexpr std::int32_t kTargetSpeed = 0x18;
    static constexpr std::int32_t kTurnStep = 0x1C;
    static constexpr std::int32_t kVelocityX = 0x24;
    static constexpr std::int32_t kVelocityZ = 0x28;
    static constexpr std::int32_t kCandidateX = 0x2C;
    static constexpr std::int32_t kCandidateZ = 0x30;
    static constexpr std::int32_t kBehaviourMode = 0x34;
    static constexpr std::int32_t kCollected = 0x3C;
    static constexpr std::int32_t kGone = 0x40;
    static constexpr std::int32_t kFaceTimer = 0x44;
    static constexpr std::int32_t kFaceIndex = 0x48;
    static constexpr std::int32_t kIdleTicks = 0x4C;
    static constexpr std::int32_t kStuckCounter = 0x50;
    static constexpr std::int32_t kRecoveryCounter = 0x54;
    static constexpr std::int32_t kAnimation = 0x58;
    static constexpr std::int32_t kRequestedAnimation = 0x5C;
    static constexpr std::int32_t kState = 0x64;
    static constexpr std::int32_t kStateStep = 0x68;
    GuestField<std::int32_t> character{at(kCharacter)};               // 0..5
    GuestField<std::int32_t> pause_disabled{at(kPauseDisabled)};      // copy of a game-state word
    GuestField<float> shadow_scale{at(0x10)};                         // 2.0 once the actor exists
    GuestField<float> speed{at(kSpeed)};                              // units per tick
    GuestField<float> target_speed{at(kTargetSpeed)};                 // units per tick
    GuestField<float> turn_step{at(kTurnStep)};                       // degrees per tick
    GuestField<float> velocity_x{at(kVelocityX)};                     // speed x sin(yaw)
    GuestField<float> velocity_z{at(kVelocityZ)};                     // speed x cos(yaw)
    GuestField<float> candidate_x{at(kCandidateX)};                   // the move's clipped target
    GuestField<float> candidate_z{at(kCandidateZ)};                   //
    GuestField<std::int32_t> behaviour_mode{at(kBehaviourMode)};      // 0 normal, 1 lying down, 2 lying
    GuestField<std::int32_t> collected{at(kCollected)};               // items the actor picked up
    GuestField<std::int32_t> gone{at(kGone)};                         // items picked up or taken
    GuestField<std::int32_t> face_timer{at(kFaceTimer)};              // -1 while the actor is stuck
    GuestField<std::int32_t> face_index{at(kFaceIndex)};              // HUD face 0..6
    GuestField<std::int32_t> idle_ticks{at(kIdleTicks)};              // 0..100
    GuestField<std::int32_t> stuck_counter{at(kStuckCounter)};        // held at 100
    GuestField<std::int32_t> recovery_counter{at(kRecoveryCounter)};  // 0 off, else 40 down to 4
    GuestField<std::int32_t> animation{at(kAnimation)};               // playing on model part 0
    GuestField<std::int32_t> requested_animation{at(kRequestedAnimation)};
    GuestField<std::int32_t> state{at(kState)};           // the accepted command code
    GuestField<std::int32_t> state_step{at(kStateStep)};  // 0 idle, listening
};

// The animations of the actor's list that the motion carries a cycle position between.
constexpr std::int32_t kFirstCycle = 1;
constexpr std::int32_t kLastCycle = 3;

}  // namespace game::section24
