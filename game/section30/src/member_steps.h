#pragma once
// The four routine shapes section 30's walking kinds repeat with small changes: the patrol member,
// the charge member, the spin-hop death and the follower spawn. Each kind's routine is its own
// function at its own address; these are the steps it runs, told its kind's differences.

#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::section30 {

// Work halfwords and floats of the section's walkers (work +0x34 on, +0x48 on).
enum WalkerCounter : std::uint32_t {
    kPhaseCounter = 0,       // +0x34: step timer, phase or frame counter
    kBumpCounter = 1,        // +0x36: bump flag
    kTurnLengthCounter = 2,  // +0x38
    kTurnWayCounter = 3,     // +0x3A
    kCopyLoopCounter = 5,    // +0x3E: the leader's animation-request copy
    kRequestCounter = 6,     // +0x40: animation request
    kPairCountCounter = 7,   // +0x42
    kChildIndexCounter = 8,  // +0x44: child or follower index
};
enum WalkerValue : std::uint32_t {
    kAngleValue = 4,       // +0x58
    kKeptValue = 5,        // +0x5C
    kChildAngleValue = 6,  // +0x60
};

// The record of the object in child slot `slot` of `work`; 0 when there is none.
std::uint32_t child_record(const game::section03::velm_object_work& work, std::uint32_t slot);

// A bump flag raised to 1 unless a reaction to an earlier bump is under way.
void raise_bump_from_rest(const GuestField<std::int16_t>& bump);

// The object at `record` sent to the defeat state, as its parent ends it.
void send_to_defeat(const game::stage_overlays::EnemyKind& k, std::uint32_t record);
void detach_child(const game::stage_overlays::EnemyKind& k, std::uint32_t slot);
// `velm_object_fall_and_land` with no sideways offsets and no rising offset: 1 when it landed.
std::uint32_t fall_and_land(const game::stage_overlays::EnemyKind& k, float falling_offset);
void set_vertical_motion(const game::stage_overlays::EnemyKind& k, float speed, float gravity);
// The object kept on the ground, `offset` above it.
void glue_to_ground(const game::stage_overlays::EnemyKind& k, float offset);
// True when the yaw of the object's tracked child lies within `cone` degrees of its own, or there
// is no child to wait for.
bool tracked_child_aligned(const game::stage_overlays::EnemyKind& k, std::uint32_t tracked,
                           const GuestField<float>& angle, float cone);

struct PatrolMember {
    std::int32_t attack_state;
    // Kind 348 tracks its first follower, aims its pitch and hands its animation on; the others
    // track child 0 and react to contacts and walls themselves.
    bool leads_pairs;
    std::uint32_t brake_site;
    std::uint32_t turn_site;
    std::uint32_t yaw_site;
};
void patrol(const game::stage_overlays::EnemyKind& k, const PatrolMember& m);

struct ChargeMember {
    std::int32_t leave_state;
    bool leads_pairs;
    float jump_speed;
    std::uint32_t speed_site;
};
void charge(const game::stage_overlays::EnemyKind& k, const ChargeMember& m);

// The spin-hop death; with `has_follower` the follower in child slot 0 is ended and let go.
void spin_hop_death(const game::stage_overlays::EnemyKind& k, bool has_follower, std::uint32_t yaw_site);

// The spawn routine of a kind that brings one follower: its group at the spawn point, parts 2 and
// 3 on the scripts at `scripts` and 12 bytes on, and the follower as child 0.
void spawn_with_follower(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t scripts);

// The first follower of a group leader (child slot 1, 3 or 5), else 0.
std::uint32_t first_follower(const game::stage_overlays::EnemyKind& k);

}  // namespace game::section30
