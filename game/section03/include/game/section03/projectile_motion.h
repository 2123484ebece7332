#pragma once
// The routines the player's projectile kinds share: velocity from speed and angles, gravity with a
// floor on the falling speed, the move step through the native slice hooks, collision probes at a
// point and ahead of a projectile, the range test against the launch point, the points of the
// player's model that shots leave from, and the homing shot's target search.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Floats after
// a record or work block travel in the integer argument words.
#define VELM_SECTION03_PROJECTILE_MOTION(F, ALIAS)                                             \
    /* a0 work block: vx, vz from speed, heading and pitch (the flying kinds' factor). */      \
    F(velm_work_set_flight_velocity, 0x801CB1F0, 0xB0)                                         \
    /* a0 work block: vy = -speed * sin(pitch). */                                             \
    F(velm_work_set_flight_vertical_velocity, 0x801CB2A0, 0x58)                                \
    /* a0 work block: vx, vz from speed, heading and pitch. */                                 \
    F(velm_work_set_velocity_from_angles, 0x801CB2F8, 0xB0)                                    \
    /* a0 work block: vy = -vertical speed * sin(pitch). */                                    \
    F(velm_work_set_vertical_velocity_from_pitch, 0x801CB3A8, 0x58)                            \
    /* a0 work block: one gravity step, the falling speed held at -50. */                      \
    F(velm_work_apply_gravity, 0x801CB400, 0x38)                                               \
    /* f12 x, f14 y, a2 z (float bits): the collision result block at the point. */            \
    F(velm_projectile_probe_point, 0x801CB490, 0x68)                                           \
    /* -> v0 2 when the last probe was blocked, else 0. */                                     \
    F(velm_probe_blocked_code, 0x801CB4F8, 0x14)                                               \
    /* a0 record, a1 work, a2 distance, a3 first height, sp+16 second height -> v0 blocked. */ \
    F(velm_projectile_probe_ahead, 0x801CB50C, 0x104)                                          \
    /* f12 x, f14 y, a2 z (float bits) -> f0 the height the probe selects. */                  \
    F(velm_probe_ground_height, 0x801CB610, 0x40)                                              \
    /* a0 record, a1 work, a2 squared limit -> v0 1 when farther from the launch point. */     \
    F(velm_projectile_beyond_range, 0x801CB650, 0x84)                                          \
    /* a0 record, a1 work: position += velocity. */                                            \
    F(velm_projectile_move, 0x801CB6D4, 0x34)                                                  \
    /* a0 point index, a1..a3 the addresses of x, y, z: a point of the player's model. */      \
    F(velm_s3_core_801CB708, 0x801CB708, 0x168)                                                \
    /* a0 the homing shot's record -> v0 the nearest world object ahead, or 0. */              \
    F(velm_homing_find_target, 0x801CB870, 0x1DC)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PROJECTILE_MOTION)

namespace game::section03 {

// The degree-to-radian doubles of the module's read-only data, one per routine.
constexpr std::uint32_t kFlightVelocityRadians = 0x802107D0;
constexpr std::uint32_t kFlightVerticalRadians = 0x802107D8;
constexpr std::uint32_t kAnglesVelocityRadians = 0x802107E0;
constexpr std::uint32_t kPitchVerticalRadians = 0x802107E8;
constexpr std::uint32_t kProbeAheadDistanceRadians = 0x802107F0;

// `velm_projectile_spawn_points`: rows of velm_projectile_spawn_point; the row is the point index
// plus 5 per character 1 to 5.
constexpr std::uint32_t kProjectileSpawnPoints = 0x801FA960;
// Where a projectile starts in the player model's space.
struct velm_projectile_spawn_point : GuestRecord {
    static constexpr std::uint32_t kSize = 6;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> x{this, 0x0};
    GuestField<std::int16_t> y{this, 0x2};
    GuestField<std::int16_t> z{this, 0x4};
};
constexpr std::uint32_t kProjectileSpawnPointRowSize = velm_projectile_spawn_point::kSize;
constexpr std::int32_t kSpawnPointRowsPerCharacter = 5;

constexpr float kProjectileTerminalFallSpeed = -50.0f;

// The homing shot's search: height window, and the squared distance a target must be nearer than.
constexpr float kHomingHeightWindow = 250.0f;
constexpr std::int64_t kHomingFarthestSquared = 1000000;

}  // namespace game::section03
