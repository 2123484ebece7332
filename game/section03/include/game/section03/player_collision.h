#pragma once
// The player in the world's geometry: the query at a point (the room's collision mesh, then the
// objects' collision boxes), the ground under the player and the contacts at head and foot height,
// the rules of special surfaces, the classification of probe points, the collision move with its
// wall push-out, and standing on an object that moves.

#include "game/function_table.h"
#include "game/section00/collision.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_COLLISION(F, ALIAS)                             \
    F(velm_collision_result_check, 0x801BEED0, 0x64)                          \
    ALIAS(velm_collision_result_check, 0x801E756C, 0x64)                      \
    ALIAS(velm_collision_result_check, 0x801F7CF4, 0x64)                      \
    /* f12 x, f14 y, a2 z (float bits). */                                    \
    F(velm_player_collision_query, 0x801BEF34, 0x70)                          \
    /* f12 x, f14 y, a2 z (float bits) -> v0 a PlayerProbeClass. */           \
    F(velm_player_probe_point, 0x801BEFA4, 0x884)                             \
    /* a0 probe set, a1 mode, a2 head height, a3 foot offset (float bits). */ \
    F(velm_player_collision_move, 0x801BF828, 0x638)                          \
    F(velm_player_capture_support, 0x801BFE60, 0x224)                         \
    F(velm_player_follow_support, 0x801C0084, 0x17C)                          \
    /* f12, f14: offsets added to the player's x and z. */                    \
    F(velm_player_ground_probe, 0x801C08E8, 0x17C)                            \
    F(velm_player_head_foot_probe, 0x801C0C7C, 0x10C)                         \
    F(velm_player_surface_rules, 0x801C1384, 0x210)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_COLLISION)

namespace game::section03 {

// One of the two records of the collision result block: the surface below the point
// (section00::collision::kGroundResult) and the one above it (kCeilingResult).
using velm_collision_hit = section00::collision::velm_collision_result;

// A row of a wall push table, by the mask of the probes that hit a wall: the steps to move x and z.
struct velm_push_direction : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 8;
    GuestField<std::int32_t> x{this, 0x0};
    GuestField<std::int32_t> z{this, 0x4};
};

// Bit 0 of the result word: the point lies enclosed in solid geometry, and the record above it is
// the point's ground (the top of the solid it is in).
constexpr std::uint32_t kCollisionEnclosed = 1;
inline bool collision_enclosed(const GuestMemory& mem) {
    return (mem.u32(section00::collision::kStatus) & kCollisionEnclosed) != 0;
}
inline velm_collision_hit collision_selected_hit(const GuestMemory& mem) {
    const std::uint32_t record = collision_enclosed(mem) ? 1u : 0u;
    return {mem, section00::collision::kGroundResult + velm_collision_hit::kSize * record};
}

// Surface codes of the room's data.
namespace surface_code {
constexpr std::uint8_t kExitStanding = 241;
constexpr std::uint8_t kFlightStart = 242;
constexpr std::uint8_t kBlastB = 243;
constexpr std::uint8_t kPush = 244;
constexpr std::uint8_t kSpin = 245;
constexpr std::uint8_t kCarried = 246;
constexpr std::uint8_t kBlastC = 248;
constexpr std::uint8_t kPit = 249;
constexpr std::uint8_t kBlastA = 250;
constexpr std::uint8_t kFlightLevel = 251;
constexpr std::uint8_t kExitStandingOther = 252;
constexpr std::uint8_t kSlippery = 253;
constexpr std::uint8_t kIgnored = 254;
// What the area overrides leave in place of a code that does not act yet.
constexpr std::int32_t kNone = 255;
}  // namespace surface_code

// What velm_player_probe_point finds at a point.
enum PlayerProbeClass : std::int32_t {
    kProbeOwnGround = 0,
    kProbeReachable = 1,
    kProbeStep = 2,
    kProbeDrop = 3,
    kProbeWall = 4,
};

// Ground steeper than this is not walkable.
constexpr float kWalkableSteepness = 60.0f;

// The probe sets of the module's data: 12 offsets (x, y, z floats) from the player's position,
// probe i belonging to direction i mod 4.
constexpr std::uint32_t kPlayerProbeSetNormal = 0x801FA28C;
constexpr std::uint32_t kPlayerProbeSetReduced = 0x801FA31C;
constexpr std::uint32_t kPlayerProbeSetFlight = 0x801FA3AC;
constexpr std::uint32_t kPlayerProbeCount = 12;
// The wall-mask bit of each direction (4 bytes), and the push-out step of each mask (s32 dx, dz).
constexpr std::uint32_t kPlayerWallBits = 0x801FA43C;
constexpr std::uint32_t kPlayerPushTable = 0x801FA440;

// Degree-to-radian doubles of the module's data: the push off an object, the support's carry.
constexpr std::uint32_t kObjectPushRadians = 0x80210578;
constexpr std::uint32_t kSupportFollowRadians = 0x80210580;

// The collision move's second argument.
enum PlayerMoveMode : std::uint32_t { kMoveFull = 0, kMoveWithoutPushOut = 1 };

}  // namespace game::section03
