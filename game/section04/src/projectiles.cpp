// Kinds 343 and 344, the thrown projectiles, and kind 345, the one-shot object.
#include "game/section04/projectiles.h"

#include "game/section03/object_motion.h"
#include "game/section04/addresses.h"
#include "game/section04/hook_sites.h"
#include "game/section04/shared_routines.h"

using namespace game::section04;
using namespace game::stage_overlays;

namespace projectiles {

constexpr std::int16_t kKindSpinning = 343;
constexpr float kSpinningSpeed = 30.0f;
constexpr float kPlainSpeed = 20.0f;
constexpr std::uint32_t kSpinningSound = 241;
constexpr std::uint32_t kPlainSound = 248;
constexpr float kCompanionFrame = 9.0f;
constexpr float kSpinStep = 30.0f;
constexpr float kFlightScale = 0.7f;
// The pitch stays within this many degrees of level, either way.
constexpr float kPitchLimit = 20.0f;
constexpr std::uint32_t kProjectileProbeMode = 3;
constexpr float kProbeAhead = 20.0f;
constexpr float kGroundBelow = 20.0f;

float limited_pitch(float pitch) {
    if (pitch < 180.0f && pitch > kPitchLimit) {
        return kPitchLimit;
    }
    if (pitch >= 180.0f && pitch < 360.0f - kPitchLimit) {
        return 360.0f - kPitchLimit;
    }
    return pitch;
}

void launch(const EnemyKind& k) {
    k.work.heading = k.object.rotation_y;
    const float pitch = limited_pitch(k.folded_pitch_to_player());
    k.work.pitch = pitch;
    k.object.rotation_x = pitch;
    if (k.work.kind == kKindSpinning) {
        k.work.speed = kSpinningSpeed;
        const std::uint32_t companion = k.create_group_here(kKind343CompanionList);
        if (companion != 0) {
            k.start_animation(companion, 0);
            k.call()
                .arg(companion)
                .arg(0u)
                .arg_float_bits(kCompanionFrame)
                .call_at(game::section00::fn::velm_object_part_set_anim_time);
            k.turn_axes(companion);
            velm_object_record{k.mem(), companion}.rotation_x = k.object.rotation_x;
        }
        k.play_sound(kSpinningSound);
    } else {
        k.work.speed = kPlainSpeed;
        k.start_animation(k.object.address(), 0);
        k.play_sound(kPlainSound);
    }
}

}  // namespace projectiles

void velm_s4_kind343_contact(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactHit) {
        k.flash_on_hit();
    } else if (code == kContactLastHitPoint || code == kContactTouched) {
        k.end_by_contact(kProjectileEnded);
    }
}

void velm_s4_kind343_fly(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        projectiles::launch(k);
    }
    if (k.work.kind == projectiles::kKindSpinning) {
        k.object.rotation_z = k.equation(site::kKind343SpinSite, k.wrap(k.object.rotation_z, projectiles::kSpinStep));
    }
    k.set_scale(projectiles::kFlightScale);
    const std::uint32_t body = k.object.address();
    bool hit = k.has_contact();
    k.call().arg(body).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
    const std::uint32_t blocked = k.call()
                                      .arg(body)
                                      .arg(projectiles::kProjectileProbeMode)
                                      .arg_float_bits(projectiles::kProbeAhead)
                                      .arg_float_bits(0.0f)
                                      .arg_float_bits(0.0f)
                                      .arg_float_bits(0.0f)
                                      .call_at(game::section03::fn::velm_s3_demo_801E7B78)
                                      .v0();
    const bool grounded = k.floor_within(projectiles::kGroundBelow);
    hit = hit || blocked != 0 || grounded;
    if (hit) {
        k.enter(kProjectileEnded);
    }
}

void velm_s4_kind343_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s4_kind343_behaviour, kRomAddress, velm_s4_kind343_behaviour)) {
        return;
    }
    if (k.object.state == kProjectileFlying) {
        k.call().call(velm_s4_kind343_fly);
    } else if (k.object.state == kProjectileEnded) {
        k.call().call(velm_current_object_destroy_with_drop);
    }
}

void velm_s4_kind345_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s4_kind345_behaviour, kRomAddress, velm_s4_kind345_behaviour)) {
        return;
    }
    k.set_scale(1.0f);
    if (k.animation_ended()) {
        k.destroy();
    }
}
