// Kind 348, the group leader, and kind 349, its pair bases.
#include "game/section30/group_leader.h"

#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section30/addresses.h"
#include "game/section30/hook_sites.h"
#include "member_steps.h"

#include <algorithm>

using namespace game::section30;
using namespace game::stage_overlays;

namespace group_leader {

constexpr float kPairSide = 50.0f;
constexpr float kPairDepth = 45.0f;
constexpr float kGroundOffset = 20.0f;
constexpr std::uint32_t kProbeMode = 4;
constexpr float kProbeDistance = 50.0f;
// A pair base's last applied animation on entry, never a request, so the first is applied.
constexpr std::int16_t kNoAnimationYet = 100;
constexpr std::int16_t kAirborne = 2;

// The pair count a spawn parameter asks for, kept to what the fifteen child slots hold.
std::int16_t pair_count(std::int16_t parameter) {
    if (parameter == 0) {
        return kDefaultPairs;
    }
    return std::clamp<std::int16_t>(parameter, 1, kMostPairs);
}

std::uint32_t create_child(std::uint8_t* rdram, guest_context* ctx, std::uint32_t leader, std::uint32_t index,
                           std::uint32_t list, float yaw) {
    const game::section00::velm_object_record l{GuestMemory{rdram}, leader};
    return GuestCall{rdram, ctx}
        .arg(leader)
        .arg(index)
        .arg(list)
        .arg_float_bits(l.x)
        .arg_float_bits(l.y)
        .arg_float_bits(l.z)
        .arg_float_bits(yaw)
        .call_at(game::section03::fn::velm_object_create_child)
        .v0();
}

// The pair base's place beside its leader in x and z, by its index among the children.
void place_beside(const EnemyKind& k, const velm_object_record& leader) {
    const std::int16_t index = k.work.counter[kChildIndexCounter];
    if (k.work.counter[kPairCountCounter] == kDefaultPairs) {
        k.object.x = index == 0 ? leader.x + kPairSide : leader.x - kPairSide;
        k.object.z = leader.z.get();
        return;
    }
    if (index == 0) {
        k.object.x = leader.x + kPairSide;
        k.object.z = leader.z - kPairDepth;
    } else if (index == 2) {
        k.object.x = leader.x - kPairSide;
        k.object.z = leader.z - kPairDepth;
    } else if (index == 4) {
        k.object.x = leader.x.get();
        k.object.z = leader.z + kPairDepth;
    }
}

// A wall met: the leader turns off it, and the leader, this pair base and the children before it
// step back out of it.
void push_back(const EnemyKind& k, const velm_object_record& leader, const velm_object_work& lw) {
    lw.heading = k.bounce_heading();
    raise_bump_from_rest(lw.counter[kBumpCounter]);
    const float dx = lw.velocity_x;
    const float dz = lw.velocity_z;
    leader.x = leader.x - dx;
    leader.z = leader.z - dz;
    k.object.x = k.object.x - dx;
    k.object.z = k.object.z - dz;
    const auto loop = k.work.counter[kPhaseCounter];
    const std::int16_t own = k.work.counter[kChildIndexCounter];
    for (loop = 0; loop < own && loop < velm_object_work::kLinks; loop = static_cast<std::int16_t>(loop + 1)) {
        if (const std::uint32_t child = child_record(lw, static_cast<std::uint32_t>(loop.get())); child != 0) {
            const velm_object_record c{k.mem(), child};
            c.x = c.x - dx;
            c.z = c.z - dz;
        }
    }
}

}  // namespace group_leader

void velm_s30_k348_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace group_leader;
    const GuestMemory mem{rdram};
    const std::uint32_t leader = spawn_group_at_spawn_point(rdram, ctx, kLeaderList, false);
    if (leader == 0) {
        return;
    }
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    const velm_object_record l{mem, leader};
    const velm_object_work lw{mem, l.work};
    const std::int16_t pairs = pair_count(spawn.parameter[1]);
    lw.counter[kPairCountCounter] = pairs;
    GuestCall{rdram, ctx}.arg(leader).arg(0u).arg(1u).call_at(game::section00::fn::velm_object_part_set_hidden);
    for (std::uint32_t i = 0; i < 2u * static_cast<std::uint32_t>(pairs); ++i) {
        const bool base = i % 2 == 0;
        const std::uint32_t child =
            create_child(rdram, ctx, leader, i, base ? kPairBaseList : kFollowerList, base ? 0.0f : l.rotation_y.get());
        if (child == 0) {
            continue;
        }
        if (base) {
            GuestCall{rdram, ctx}.arg(child).arg(0u).call_at(game::section03::fn::velm_object_work_set_byte_2c);
        } else {
            GuestCall{rdram, ctx}.arg(child).arg(1u).arg(0u).arg(2u).call_at(
                game::section00::fn::velm_object_set_rotation_axis_order);
        }
        const velm_object_work cw{mem, velm_object_record{mem, child}.work};
        cw.counter[kChildIndexCounter] = static_cast<std::int16_t>(i);
        cw.counter[kPairCountCounter] = pairs;
    }
}

// A defeating hit on a child ends its whole pair: the hit child and the one after it.
void velm_s30_k348_message(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t hit = k.mem().s32(game::section03::kHitPart);
    if (k.contact_code() != kContactLastHitPoint || hit < 0 || hit >= velm_object_work::kLinks) {
        return;
    }
    const auto slot = static_cast<std::uint32_t>(hit);
    if (const std::uint32_t child = child_record(k.work, slot); child != 0) {
        send_to_defeat(k, child);
        velm_object_work{k.mem(), velm_object_record{k.mem(), child}.work}.hit_flash = 0;
        detach_child(k, slot);
    }
    if (const std::uint32_t partner = child_record(k.work, slot + 1); partner != 0) {
        send_to_defeat(k, partner);
        detach_child(k, slot + 1);
    }
}

void velm_s30_k348_patrol(std::uint8_t* rdram, guest_context* ctx) {
    patrol(EnemyKind{rdram, ctx},
           {kLeaderCharge, true, site::kLeaderBrakeSite, site::kLeaderTurnSite, site::kLeaderYawSite});
}

void velm_s30_k348_charge(std::uint8_t* rdram, guest_context* ctx) {
    charge(EnemyKind{rdram, ctx}, {kLeaderPatrol, true, 12.0f, site::kLeaderChargeSpeedSite});
}

void velm_s30_k348_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s30_k348_update, kRomAddress, velm_s30_k348_update)) {
        return;
    }
    switch (k.object.state) {
        case kLeaderPatrol:
            k.call().call(velm_s30_k348_patrol);
            break;
        case kLeaderCharge:
            k.call().call(velm_s30_k348_charge);
            break;
        case kStateDefeated:
            k.call().call(velm_current_object_clear_and_destroy);
            return;
        default:
            break;
    }
    // The animation request reaches the first pair-count children only.
    const auto loop = k.work.counter[kCopyLoopCounter];
    for (loop = 0; loop < k.work.counter[kPairCountCounter] && loop < velm_object_work::kLinks;
         loop = static_cast<std::int16_t>(loop + 1)) {
        if (const std::uint32_t child = child_record(k.work, static_cast<std::uint32_t>(loop.get())); child != 0) {
            velm_object_work{k.mem(), velm_object_record{k.mem(), child}.work}.counter[kRequestCounter] =
                k.work.counter[kRequestCounter].get();
        }
    }
}

void velm_s30_k349_follow(std::uint8_t* rdram, guest_context* ctx) {
    using namespace group_leader;
    const EnemyKind k{rdram, ctx};
    const std::uint32_t parent = k.pool_record(k.work.parent);
    const auto applied = k.work.counter[kBumpCounter];
    const auto request = k.work.counter[kRequestCounter];
    const auto leader_y = k.work.value_float[kAngleValue];
    if (!velm_native_enemy_original_replay_active()) {
        if (k.first_run()) {
            applied = kNoAnimationYet;
            k.stop();
            k.work.counter[kPhaseCounter] = 0;
            if (parent != 0) {
                leader_y = velm_object_record{k.mem(), parent}.y.get();
            }
            for (std::uint32_t part = 0; part < 2; ++part) {
                k.start_sprite_anim(2u + part, kPairBaseScripts[part]);
            }
        }
        if (applied != request) {
            k.start_animation(k.object.address(), static_cast<std::uint32_t>(request.get()));
            if (request != 0) {
                k.hold_animation();
            }
            applied = request.get();
        }
    }
    if (parent == 0) {
        return;
    }
    const velm_object_record p{k.mem(), parent};
    const velm_object_work pw{k.mem(), p.work};
    place_beside(k, p);
    if (pw.counter[kBumpCounter] == kAirborne) {
        k.object.y = k.object.y + (p.y - leader_y);
    } else {
        k.object.y = p.y.get();
    }
    k.object.rotation_y = p.rotation_y.get();
    k.work.heading = pw.heading.get();
    k.work.velocity_x = pw.velocity_x.get();
    k.work.velocity_y = pw.velocity_y.get();
    if (velm_native_enemy_original_replay_active()) {
        return;
    }
    k.work.velocity_z = pw.velocity_z.get();
    if (k.has_contact()) {
        pw.heading = k.contact_angle_reversed();
        raise_bump_from_rest(pw.counter[kBumpCounter]);
    }
    if (k.move_blocked(kProbeMode, kProbeDistance, {0.0f, 0.0f, 0.0f})) {
        push_back(k, p, pw);
    }
    k.stop();
    if (pw.counter[kBumpCounter] != kAirborne) {
        glue_to_ground(k, kGroundOffset);
    }
    leader_y = p.y.get();
}

void velm_s30_k349_dying(std::uint8_t* rdram, guest_context* ctx) {
    spin_hop_death(EnemyKind{rdram, ctx}, false, site::kPairBaseSpinSite);
}

void velm_s30_k349_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s30_k349_update, kRomAddress, velm_s30_k349_update)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s30_k349_follow);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_s30_k349_dying);
    }
}
