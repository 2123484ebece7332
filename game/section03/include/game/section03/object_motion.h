#pragma once
// The motion half of the object library the stage overlays' per-frame routines call: velocity from
// heading, pitch and speed, one gravity step with landing, collision probes around the object and
// ahead of it, the territory around its home point, and the move guard that combines them and
// stops the object before the object update moves it.

#include "game/function_table.h"
#include "game/section03/player_collision.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Each takes a0
// record; floats after it travel in the integer argument words.
#define VELM_SECTION03_OBJECT_MOTION(F, ALIAS)                                                 \
    /* a1 radius, a2 dx, a3 dy, sp+16 dz, sp+20 plane mode -> v0 the probe flags. */           \
    F(velm_object_probe_around, 0x801E7604, 0x44C)                                             \
    /* -> v0 1 when the next position is too far from the home point. */                       \
    F(velm_object_outside_territory, 0x801E7A50, 0xF4)                                         \
    /* The move guard: a1 mode, a2 radius, a3 dx, sp+16 dy, sp+20 dz -> v0 1 when stopped. */  \
    F(velm_s3_demo_801E7B78, 0x801E7B78, 0x2BC)                                                \
    /* a1 first height out, a2 second height out, a3 dx, sp+16 dy, sp+20 dz -> v0 enclosed. */ \
    F(velm_object_probe_collision, 0x801E7E34, 0x84)                                           \
    /* As the probe above, at the next position. */                                            \
    F(velm_object_probe_next_position, 0x801E7EB8, 0x9C)                                       \
    F(velm_object_set_velocity_from_heading, 0x801E7F54, 0x70)                                 \
    F(velm_object_set_vertical_velocity_from_pitch, 0x801E7FC4, 0x58)                          \
    F(velm_object_set_velocity_from_heading_pitch, 0x801E801C, 0xE0)                           \
    /* a1 vertical velocity, a2 gravity. */                                                    \
    F(velm_object_set_vertical_motion, 0x801E80FC, 0x10)                                       \
    /* a1 dx, a2 dz, a3 fall dy, sp+16 rise dy -> v0 0 free, 1 landed, 2 stopped rising. */    \
    F(velm_object_fall_and_land, 0x801E810C, 0x104)                                            \
    /* No record: -> v0 the turn-table byte the last move guard's flags choose. */             \
    F(velm_move_guard_pattern, 0x801E8210, 0x28)                                               \
    /* a1..a3, sp+16: the four outputs of the tilt of the ground under the object. */          \
    F(velm_object_ground_tilt, 0x801E8AC4, 0x9C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_OBJECT_MOTION)

namespace game::section03 {

// The degree-to-radian doubles of the module's read-only data, one per routine.
constexpr std::uint32_t kHeadingVelocityRadians = 0x80211590;
constexpr std::uint32_t kPitchVelocityRadians = 0x80211598;
constexpr std::uint32_t kHeadingPitchVelocityRadians = 0x802115A0;
constexpr std::uint32_t kProbeAroundRadians = 0x80211568;
// The double that lifts a territory word with its top bit set to its unsigned value.
constexpr std::uint32_t kUnsignedWordLift = 0x80211570;

// The two heights a collision probe (velm_object_probe_collision, velm_object_probe_next_position)
// writes where its a1 and a2 point, as its callers keep them side by side in a frame: the ground,
// then the height above where it finds the object enclosed.
struct velm_probe_heights : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 8;
    GuestField<float> ground{this, 0x0};
    GuestField<float> second{this, 0x4};
};

// The last move guard's flags, and the 8-byte turn table its direction bits index.
constexpr std::uint32_t kMoveGuardFlags = 0x8021BDFC;
constexpr std::uint32_t kMoveGuardTurnTable = 0x801FC42C;

// Bits of the probe flags: a wall (enclosed and rising too high) at +45, 0, -45 degrees from the
// velocity's heading, an edge (open, the ground too far up or down) in the same directions, the
// ground dropping ahead of the centre, and the next position leaving the territory.
namespace probe_flags {
constexpr std::uint32_t kWalls = 0x07;
constexpr std::uint32_t kEdges = 0x38;
constexpr std::uint32_t kDropAhead = 0x40;
constexpr std::uint32_t kOutsideTerritory = 0x80;
}  // namespace probe_flags

enum MoveGuardMode : std::int32_t {
    kGuardAll = 0,
    kGuardProbesOnly = 1,
    kGuardWallsAndGround = 2,
    kGuardWallsOnly = 3,
    kGuardPlanes = 4,
    kGuardTerritoryOnly = 5,
};

enum FallResult : std::int32_t { kFallFree = 0, kFallLanded = 1, kFallStoppedRising = 2 };

constexpr float kTerminalFallSpeed = -48.0f;
constexpr std::uint32_t kDefaultTerritorySquared = 2250000;

// The sites at which the native enemy layer follows how a velocity component is formed.
namespace velocity_site {
constexpr std::uint32_t kHeadingSine = 0x801E7F88;
constexpr std::uint32_t kHeadingCosine = 0x801E7FA8;
constexpr std::uint32_t kPitchVertical = 0x801E8004;
constexpr std::uint32_t kPitchCosine = 0x801E8064;
constexpr std::uint32_t kHeadingPitchSine = 0x801E8074;
constexpr std::uint32_t kPitchCosineAgain = 0x801E80A0;
constexpr std::uint32_t kHeadingPitchCosine = 0x801E80B0;
constexpr std::uint32_t kPitchSine = 0x801E80D8;
}  // namespace velocity_site

}  // namespace game::section03
