// Kind 297, the hovering thrower, and what it shares with kind 298: the contact routine, the aim,
// the release and the two defeat states.
#include "game/section04/throwers.h"

#include "game/section00/sprite_anims.h"
#include "game/section04/addresses.h"
#include "game/section04/hook_sites.h"
#include "hover_steps.h"
#include "runtime/guest_arith.h"
#include "thrower_steps.h"

using namespace game::section04;
using namespace game::stage_overlays;

namespace throwers {

// A contact of this type knocks a thrower away whether or not it had hit points left.
constexpr std::int16_t kKnockAwayContact = 6;
constexpr std::uint32_t kScriptSlot = 2;
constexpr float kAimTurn = 10.0f;
constexpr float kAimCone = 10.0f;
constexpr float kThrowTurn = 5.0f;
constexpr float kReleaseFrame = 24.0f;
constexpr float kSpinStep = 20.0f;
constexpr std::int16_t kFlipTicks = 3;
constexpr std::int16_t kFlips = 4;
constexpr float kPitchDown = 270.0f;
constexpr float kPitchUp = 90.0f;
constexpr float kClimbStart = 10.0f;
constexpr float kClimbStep = 2.0f;
constexpr FramePoint kClimbProbe{0.0f, 50.0f, 0.0f};
constexpr std::uint32_t kBlockMode = 1;

// Kind 297.
constexpr float kHoverAbove = 300.0f;
constexpr float kBobHeight = 30.0f;
constexpr float kBobStep = 6.0f;
constexpr float kNoticeRadius = 800.0f;
constexpr float kApproachSpeed = 10.0f;
constexpr float kApproachTurn = 15.0f;
constexpr float kApproachAhead = 50.0f;
constexpr float kAttackRadius = 400.0f;
constexpr float kLoseRadius = 900.0f;
constexpr float kBackOffSpeed = 5.0f;
constexpr std::int32_t kBackOffChances = 4;
constexpr std::int16_t kRestTicks = 30;

enum Attack : std::int16_t { kAim = 0, kThrow = 1, kBackOff = 2 };

constexpr JumpTable kStateJumps{"velm_s4_demo_80221898", 0x802218D0, kKind297StateJumps, 11, kRamAddress, kCodeEnd};
constexpr ThrowerDefeat kDefeat{kKind297Script,
                                kKind297ScaleFloor,
                                kKind297ShrinkStep,
                                site::kKind297SpinYawSite,
                                site::kKind297ShrinkXSite,
                                site::kKind297ShrinkZSite,
                                site::kKind297ShrinkYSite,
                                site::kKind297ClimbSite,
                                site::kKind297ClimbYawSite};

void release_held(const EnemyKind& k) {
    if (k.work.child[0] != -1) {
        k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_detach_child);
    }
}

void defeat_set_up(const EnemyKind& k) {
    k.stop();
    k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(game::section00::fn::velm_object_part_set_anim_paused);
    release_held(k);
}

void hover(const EnemyKind& k) {
    const auto phase = k.work.counter[8];
    const auto bob = k.work.value_float[12];
    phase = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(phase.get()), kBobStep)));
    bob = k.equation(site::kKind297BobSite,
                     kBobHeight * k.sin(static_cast<float>(phase * k.constant(kKind297BobFactor))));
    k.object.y = k.ground_height();
    k.object.y = k.equation(site::kKind297HeightSite, k.object.y + (bob + kHoverAbove));
}

void approach(const EnemyKind& k, const GuestField<std::int16_t>& knocked) {
    if (knocked != 0) {
        k.work.speed = k.work.speed - 1.0f;
        if (k.work.speed <= 0.0f) {
            knocked = 0;
            k.work.speed = kApproachSpeed;
            k.work.heading = k.object.rotation_y;
        }
    } else {
        k.work.heading = k.turn_toward_player(kApproachTurn);
    }
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        knocked = 1;
    }
    k.set_velocity_from_heading();
    if (k.move_blocked(kBlockMode, kApproachAhead, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        knocked = 1;
    }
    if (knocked == 0) {
        k.object.rotation_y = k.work.heading;
        if (k.player_within(kAttackRadius)) {
            k.enter(kThrowerThrow);
        }
        if (!k.player_within(kLoseRadius)) {
            k.enter(kThrowerIdle);
        }
    }
}

void throw_and_turn(const EnemyKind& k, const GuestField<std::int16_t>& step) {
    k.work.heading = k.turn_toward_player(kThrowTurn);
    thrower_release(k, frame_site(kSectionNumber, site::kKind297ReleaseFrameSite));
    if (k.animation_ended()) {
        k.work.speed = kBackOffSpeed;
        // Three times in four it backs away still facing the player.
        if (k.random_below(kBackOffChances) != 0) {
            k.work.heading = k.wrap(k.work.heading, 180.0f);
        }
        step = kBackOff;
    }
}

void back_off(const EnemyKind& k, const GuestField<std::int16_t>& step) {
    const auto rest = k.work.counter[3];
    rest = static_cast<std::int16_t>(rest + 1);
    if (rest == kRestTicks) {
        rest = 0;
        k.work.speed = 0.0f;
        step = kAim;
        k.work.heading = k.object.rotation_y;
    }
    if (!k.player_within(kLoseRadius)) {
        k.work.heading = k.object.rotation_y;
        k.enter(kThrowerIdle);
    }
}

}  // namespace throwers

namespace game::section04 {

void thrower_aim(const EnemyKind& k, bool random_weave) {
    k.work.heading = k.turn_toward_player(throwers::kAimTurn);
    const auto off_aim = k.work.value_float[4];
    off_aim = k.wrap(k.work.heading, -k.angle_to_player());
    if (off_aim > throwers::kAimCone && off_aim < 360.0f - throwers::kAimCone) {
        return;
    }
    if (k.work.child[0] == -1) {
        const std::uint32_t child = k.create_held_child(kThrowerProjectile);
        if (child != 0) {
            const auto weave = static_cast<std::int16_t>(random_weave ? k.random_below(2) : 0);
            velm_object_work{k.mem(), velm_object_record{k.mem(), child}.work}.counter[8] = weave;
        }
    }
    k.start_animation(k.object.address(), 2);
    k.hold_animation();
    k.work.counter[0] = throwers::kThrow;
}

void thrower_release(const EnemyKind& k, std::uint64_t frame_site) {
    if (k.frame_reached(throwers::kReleaseFrame, frame_site) && k.work.child[0] != -1) {
        throwers::release_held(k);
    }
}

void thrower_defeated_spin(const EnemyKind& k, const ThrowerDefeat& d) {
    if (k.first_run()) {
        throwers::defeat_set_up(k);
    }
    k.object.rotation_y = k.equation(d.spin_yaw_site, k.wrap(k.object.rotation_y, throwers::kSpinStep));
    if (static_cast<double>(k.object.scale_x) > k.constant(d.scale_floor)) {
        float scale = static_cast<float>(k.object.scale_x - k.constant(d.shrink_step));
        scale = k.equation(d.shrink_x_site, scale);
        k.object.scale_x = scale;
        scale = k.equation(d.shrink_z_site, scale);
        k.object.scale_z = scale;
        scale = k.equation(d.shrink_y_site, scale);
        k.object.scale_y = scale;
    } else {
        k.destroy();
    }
}

void thrower_knocked_away(const EnemyKind& k, const ThrowerDefeat& d) {
    using namespace throwers;
    const auto flip_step = k.work.counter[0];
    const auto flips = k.work.counter[1];
    if (k.first_run()) {
        defeat_set_up(k);
        k.work.vertical_speed = kClimbStart;
        k.work.pitch = kPitchDown;
        flips = 0;
        flip_step = 0;
        k.call()
            .arg(k.object.address())
            .arg(kScriptSlot)
            .arg(d.script)
            .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
    }
    if (flips < kFlips) {
        flip_step = static_cast<std::int16_t>(flip_step + 1);
        if (flip_step == kFlipTicks) {
            flip_step = 0;
            if (k.work.pitch == kPitchDown) {
                k.work.pitch = kPitchUp;
            } else {
                k.work.pitch = kPitchDown;
                flips = static_cast<std::int16_t>(flips + 1);
            }
        }
    } else {
        k.work.vertical_speed = k.equation(d.climb_site, k.work.vertical_speed + kClimbStep);
        k.object.rotation_y = k.equation(d.climb_yaw_site, k.wrap(k.object.rotation_y, kSpinStep));
    }
    k.set_vertical_velocity_from_pitch();
    if (k.move_blocked(kBlockMode, 0.0f, kClimbProbe)) {
        k.destroy();
    }
}

void spawn_thrower(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t script) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, list, false);
    if (created != 0) {
        play_part_script_once(rdram, ctx, created, throwers::kScriptSlot, script);
    }
}

}  // namespace game::section04

void velm_s4_kind297_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_thrower(rdram, ctx, kKind297List, kKind297Script);
}

void velm_s4_kind297_contact(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code != kContactHit && code != kContactLastHitPoint) {
        return;
    }
    if (k.work.contact_type == throwers::kKnockAwayContact) {
        k.end_by_contact(kThrowerKnockedAway);
    } else if (code == kContactHit) {
        k.flash_on_hit();
    } else {
        k.end_by_contact(kStateDefeated);
    }
}

void velm_s4_kind297_idle(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto knocked = k.work.counter[1];
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        knocked = 0;
        k.start_animation(k.object.address(), 0);
    }
    drift_with_pushes(k, knocked, site::kKind297PushSlowingSite);
    if (k.player_within(throwers::kNoticeRadius)) {
        k.enter(kThrowerMove);
    }
}

void velm_s4_kind297_approach(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto knocked = k.work.counter[1];
    if (k.first_run()) {
        knocked = 0;
        k.work.value_float[4] = 0.0f;
        k.work.speed = throwers::kApproachSpeed;
        k.work.heading = k.object.rotation_y;
    }
    throwers::approach(k, knocked);
}

void velm_s4_kind297_attack(std::uint8_t* rdram, guest_context* ctx) {
    using namespace throwers;
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[0];
    if (k.first_run()) {
        k.work.speed = 0.0f;
        step = 0;
        k.work.counter[1] = 0;
        k.work.counter[3] = 0;
        k.work.value_float[4] = 0.0f;
    }
    switch (step) {
        case kAim:
            thrower_aim(k, false);
            break;
        case kThrow:
            throw_and_turn(k, step);
            break;
        case kBackOff:
            back_off(k, step);
            break;
        default:
            break;
    }
    if (k.has_contact()) {
        k.work.speed = 0.0f;
    }
    k.set_velocity_from_heading();
    if (k.walker_blocked()) {
        k.work.speed = 0.0f;
    }
    if (step != kBackOff) {
        k.object.rotation_y = k.work.heading;
    }
}

void velm_s4_kind297_defeated_spin(std::uint8_t* rdram, guest_context* ctx) {
    thrower_defeated_spin(EnemyKind{rdram, ctx}, throwers::kDefeat);
}

void velm_s4_kind297_knocked_away(std::uint8_t* rdram, guest_context* ctx) {
    thrower_knocked_away(EnemyKind{rdram, ctx}, throwers::kDefeat);
}

void velm_s4_demo_80221898(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s4_demo_80221898, kRomAddress, velm_s4_demo_80221898)) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (jump_table_has_case(k.mem(), throwers::kStateJumps, state - 1)) {
        switch (state) {
            case kThrowerIdle:
                k.call().call(velm_s4_kind297_idle);
                break;
            case kThrowerMove:
                k.call().call(velm_s4_kind297_approach);
                break;
            case kThrowerThrow:
                k.call().call(velm_s4_kind297_attack);
                break;
            case kStateDefeated:
                k.call().call(velm_s4_kind297_defeated_spin);
                return;
            case kThrowerKnockedAway:
                k.call().call(velm_s4_kind297_knocked_away);
                return;
            default:
                break;
        }
    }
    throwers::hover(k);
}
