// The patrol member, the charge member, the spin-hop death and the follower spawn.
#include "member_steps.h"

#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section30/addresses.h"
#include "game/section30/charger.h"

using game::stage_overlays::EnemyKind;
using game::stage_overlays::kStateDefeated;

namespace game::section30 {

namespace member_steps {

constexpr float kWalkSpeed = 10.0f;
constexpr float kGroundOffset = 20.0f;
constexpr std::int16_t kStopTimer = 25;
constexpr std::int16_t kShortestTurn = 30;
constexpr std::int32_t kTurnSpread = 20;
constexpr float kTurnStep = 5.0f;
constexpr float kAttackRadius = 500.0f;
constexpr float kBrake = 1.0f;
constexpr std::uint32_t kProbeMode = 4;
constexpr float kProbeDistance = 50.0f;

constexpr float kAimSpeed = 5.0f;
constexpr float kAimTurn = 15.0f;
constexpr float kAimCone = 10.0f;
constexpr float kChildCone = 15.0f;
constexpr float kLoseRadius = 800.0f;
constexpr float kChargeTop = 60.0f;
constexpr float kChargeStep = 4.0f;
constexpr float kJumpRise = 21.0f;
constexpr float kJumpGravity = 3.0f;
constexpr std::uint32_t kChargeSound = 242;

constexpr float kHopRise = 24.0f;
constexpr float kHopGravity = 3.0f;
constexpr float kSpin = 40.0f;

// The slots of the leader's first three followers.
constexpr std::uint32_t kFollowerSlots[] = {1, 3, 5};
constexpr std::uint32_t kFollowerScriptStep = 12;

enum ChargePhase : std::int16_t { kAim = 0, kAccelerate = 1 };
enum ChargeBump : std::int16_t { kNoBump = 0, kJumpRequested = 1, kAirborne = 2 };
enum Animation : std::uint32_t { kWalkAnimation = 0, kChargeAnimation = 1, kAfterChargeAnimation = 2 };

// The object the member compares its yaw with; 0 when it has none.
std::uint32_t tracked_child(const EnemyKind& k, bool leads_pairs) {
    return leads_pairs ? first_follower(k) : child_record(k.work, 0);
}

void request_animation(const EnemyKind& k, bool leads_pairs, Animation animation) {
    k.start_animation(k.object.address(), animation);
    if (leads_pairs) {
        k.work.counter[kRequestCounter] = static_cast<std::int16_t>(animation);
    }
}

}  // namespace member_steps

std::uint32_t child_record(const game::section03::velm_object_work& work, std::uint32_t slot) {
    if (slot >= static_cast<std::uint32_t>(game::section03::velm_object_work::kLinks)) {
        return 0;
    }
    return EnemyKind::pool_record(work.child[slot]);
}

std::uint32_t first_follower(const EnemyKind& k) {
    for (const std::uint32_t slot : member_steps::kFollowerSlots) {
        if (k.work.child[slot] != -1) {
            return child_record(k.work, slot);
        }
    }
    return 0;
}

void raise_bump_from_rest(const GuestField<std::int16_t>& bump) {
    if (bump == 0) {
        bump = 1;
    }
}

void send_to_defeat(const EnemyKind& k, std::uint32_t record) {
    const game::section00::velm_object_record child{k.mem(), record};
    child.state = kStateDefeated;
    game::section03::velm_object_work{k.mem(), child.work}.first_call = 0;
}

void detach_child(const EnemyKind& k, std::uint32_t slot) {
    k.call().arg(k.object.address()).arg(slot).call_at(game::section03::fn::velm_object_detach_child);
}

std::uint32_t fall_and_land(const EnemyKind& k, float falling_offset) {
    return k.call()
        .arg(k.object.address())
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .arg_float_bits(falling_offset)
        .arg_float_bits(0.0f)
        .call_at(game::section03::fn::velm_object_fall_and_land)
        .v0();
}

void set_vertical_motion(const EnemyKind& k, float speed, float gravity) {
    k.call()
        .arg(k.object.address())
        .arg_float_bits(speed)
        .arg_float_bits(gravity)
        .call_at(game::section03::fn::velm_object_set_vertical_motion);
}

void glue_to_ground(const EnemyKind& k, float offset) {
    k.object.y = k.ground_height();
    k.object.y = k.object.y + offset;
}

bool tracked_child_aligned(const EnemyKind& k, std::uint32_t tracked, const GuestField<float>& angle, float cone) {
    // A child the pool had no room for leaves nothing to wait for.
    if (tracked == 0) {
        return true;
    }
    angle = k.wrap(k.object.rotation_y, -game::section00::velm_object_record{k.mem(), tracked}.rotation_y);
    return angle <= cone || angle >= 360.0f - cone;
}

void patrol(const EnemyKind& k, const PatrolMember& m) {
    using namespace member_steps;
    const auto timer = k.work.counter[kPhaseCounter];
    const auto bump = k.work.counter[kBumpCounter];
    const auto turn_length = k.work.counter[kTurnLengthCounter];
    const auto turn_way = k.work.counter[kTurnWayCounter];
    if (k.first_run()) {
        k.work.speed = kWalkSpeed;
        timer = 0;
        bump = 0;
        turn_length = 0;
        turn_way = 0;
        if (m.leads_pairs) {
            k.work.vertical_speed = 0.0f;
            k.work.counter[kRequestCounter] = 0;
            k.work.heading = k.object.rotation_y.get();
            k.start_animation(k.object.address(), kWalkAnimation);
        }
    }
    const std::uint32_t tracked = tracked_child(k, m.leads_pairs);
    if (m.leads_pairs && tracked == 0) {
        k.enter(kStateDefeated);
        return;
    }
    if (bump == 0) {
        timer = static_cast<std::int16_t>(timer + 1);
        if (timer == kStopTimer) {
            turn_length = static_cast<std::int16_t>(kShortestTurn + k.random_below(kTurnSpread));
            turn_way = static_cast<std::int16_t>(k.random_below(2));
            k.work.speed = 0.0f;
        }
        if (timer >= kStopTimer) {
            if (k.player_within(kAttackRadius)) {
                k.enter(m.attack_state);
            } else if (timer < turn_length) {
                const float step = turn_way == 0 ? -kTurnStep : kTurnStep;
                k.work.heading = k.equation(m.turn_site, k.wrap(k.work.heading, step));
            } else if (tracked == 0 ||
                       game::section00::velm_object_record{k.mem(), tracked}.rotation_y == k.object.rotation_y) {
                k.work.speed = kWalkSpeed;
                timer = 0;
            }
        }
    } else {
        const float slower = k.work.speed - kBrake;
        k.work.speed = k.equation(m.brake_site, slower);
        if (k.work.speed <= 0.0f) {
            bump = 0;
            timer = static_cast<std::int16_t>(kStopTimer - 1);
            k.work.heading = k.object.rotation_y.get();
        }
    }
    if (!m.leads_pairs && k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        bump = 1;
    }
    if (m.leads_pairs) {
        k.set_vertical_velocity_from_pitch();
    }
    k.set_velocity_from_heading();
    if (!m.leads_pairs && k.move_blocked(kProbeMode, kProbeDistance, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        bump = 1;
    }
    glue_to_ground(k, kGroundOffset);
    if (bump == 0) {
        k.object.rotation_y = k.equation(m.yaw_site, k.work.heading);
    }
}

void charge(const EnemyKind& k, const ChargeMember& m) {
    using namespace member_steps;
    const auto phase = k.work.counter[kPhaseCounter];
    const auto bump = k.work.counter[kBumpCounter];
    const auto off_player = k.work.value_float[kAngleValue];
    const auto off_child = k.work.value_float[kChildAngleValue];
    if (k.first_run()) {
        phase = kAim;
        bump = kNoBump;
        k.work.counter[kTurnLengthCounter] = 0;
        off_player = 0.0f;
    }
    const std::uint32_t tracked = tracked_child(k, m.leads_pairs);
    if (m.leads_pairs && tracked == 0) {
        k.enter(kStateDefeated);
        return;
    }
    if (bump == kNoBump) {
        if (phase == kAim) {
            k.work.speed = kAimSpeed;
            k.work.heading = k.turn_toward_player(kAimTurn);
            k.object.rotation_y = k.work.heading.get();
            if (k.animation_ended()) {
                off_player = k.wrap(k.work.heading, -k.angle_to_player());
                if ((off_player <= kAimCone || off_player >= 360.0f - kAimCone) &&
                    tracked_child_aligned(k, tracked, off_child, kChildCone)) {
                    phase = kAccelerate;
                    k.start_animation(k.object.address(), kChargeAnimation);
                    k.play_sound(kChargeSound);
                    if (m.leads_pairs) {
                        k.work.counter[kRequestCounter] = kChargeAnimation;
                    }
                }
            }
            if (!k.player_within(kLoseRadius)) {
                k.enter(m.leave_state);
            }
        } else if (phase == kAccelerate) {
            if (k.work.speed < kChargeTop) {
                k.work.speed = k.equation(m.speed_site, k.work.speed + kChargeStep);
            } else {
                phase = kAim;
                request_animation(k, m.leads_pairs, kAfterChargeAnimation);
            }
        }
    }
    if (bump == kJumpRequested) {
        set_vertical_motion(k, kJumpRise, kJumpGravity);
        k.work.speed = m.jump_speed;
        bump = kAirborne;
    }
    if (bump == kAirborne && fall_and_land(k, -kGroundOffset) == 1) {
        k.work.speed = kAimSpeed;
        phase = kAim;
        bump = kNoBump;
        k.work.heading = k.object.rotation_y.get();
        request_animation(k, m.leads_pairs, kAfterChargeAnimation);
    }
    k.hold_animation();
    if (m.leads_pairs) {
        if (bump == kNoBump) {
            glue_to_ground(k, kGroundOffset);
        }
        k.set_velocity_from_heading();
        return;
    }
    const bool touched = k.has_contact();
    if (touched) {
        k.work.heading = k.contact_angle_reversed();
        raise_bump_from_rest(bump);
    }
    if (!touched && bump == kNoBump) {
        glue_to_ground(k, kGroundOffset);
    }
    // The obstacle test looks ahead by a share of the speed; the vertical speed survives it.
    const auto kept_rise = k.work.value_float[kKeptValue];
    kept_rise = k.work.velocity_y.get();
    k.set_velocity_from_heading();
    k.work.speed = static_cast<float>(static_cast<double>(k.work.speed) * k.constant(kChargerProbeSpeedFactor));
    if (k.move_blocked(kProbeMode, kProbeDistance, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        raise_bump_from_rest(bump);
    }
    k.work.speed = k.work.speed * 2.0f;
    k.work.velocity_y = kept_rise.get();
}

void spin_hop_death(const EnemyKind& k, bool has_follower, std::uint32_t yaw_site) {
    using namespace member_steps;
    if (k.first_run()) {
        k.stop();
        set_vertical_motion(k, kHopRise, kHopGravity);
        if (has_follower && k.work.child[0] != -1) {
            if (const std::uint32_t follower = child_record(k.work, 0); follower != 0) {
                game::section00::velm_object_record{k.mem(), follower}.state = kStateDefeated;
            }
            detach_child(k, 0);
        }
    }
    k.object.rotation_y = k.equation(yaw_site, k.wrap(k.object.rotation_y, kSpin));
    if (fall_and_land(k, -kGroundOffset) == 1) {
        k.destroy();
    }
}

void spawn_with_follower(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t scripts) {
    using namespace member_steps;
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, list, false);
    if (created == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    const game::section00::velm_object_record object{mem, created};
    GuestCall{rdram, ctx}.arg(created).arg(2u).arg(scripts).call_at(
        game::section00::fn::velm_object_part_start_sprite_anim);
    GuestCall{rdram, ctx}
        .arg(created)
        .arg(3u)
        .arg(scripts + kFollowerScriptStep)
        .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
    const std::uint32_t follower = GuestCall{rdram, ctx}
                                       .arg(created)
                                       .arg(0u)
                                       .arg(kFollowerList)
                                       .arg_float_bits(object.x)
                                       .arg_float_bits(object.y)
                                       .arg_float_bits(object.z)
                                       .arg_float_bits(object.rotation_y)
                                       .call_at(game::section03::fn::velm_object_create_child)
                                       .v0();
    if (follower != 0) {
        const game::section00::velm_object_record record{mem, follower};
        game::section03::velm_object_work{mem, record.work}.counter[kChildIndexCounter] = 0;
        GuestCall{rdram, ctx}.arg(follower).arg(1u).arg(0u).arg(2u).call_at(
            game::section00::fn::velm_object_set_rotation_axis_order);
    }
}

}  // namespace game::section30
