// Kinds 269 and 270, the hovering droppers.
#include "game/section31/droppers.h"

#include "game/section03/object_motion.h"
#include "game/section31/addresses.h"
#include "game/section31/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"
#include "kind_steps.h"

using namespace game::section31;
using namespace game::stage_overlays;

namespace droppers {

constexpr float kAttackRadius = 700.0f;
constexpr float kTurnStep = 10.0f;
constexpr float kBobStep = 10.0f;
constexpr float kBobHeight = 5.0f;
constexpr float kGravity = 2.0f;
constexpr float kJumpSpeed = 26.0f;
constexpr float kFallProbe = -80.0f;
constexpr float kFallReach = 40.0f;
constexpr float kGroundOffset = 80.0f;
constexpr std::uint32_t kProbeMode = 1;
constexpr float kProbeReach = 50.0f;
constexpr float kRunSpeed = 21.0f;
constexpr float kSwing = 30.0f;
constexpr float kCircleTurn = 15.0f;
constexpr std::int16_t kSpinTop = 40;
constexpr std::int16_t kSpinUp = 4;
constexpr std::int16_t kSpinDown = 2;
constexpr std::int16_t kRockFrames = 15;

enum Phase : std::int16_t { kDrop = 0, kOnGround = 1, kJumpBack = 2 };
enum Animation : std::uint32_t { kGroundAnimation = 0, kJumpAnimation = 1 };

void set_vertical_motion(const EnemyKind& k, float velocity_y) {
    k.call()
        .arg(k.object.address())
        .arg_float_bits(velocity_y)
        .arg_float_bits(kGravity)
        .call_at(game::section03::fn::velm_object_set_vertical_motion);
}

bool fell_and_landed(const EnemyKind& k) {
    return k.call()
               .arg(k.object.address())
               .arg_float_bits(0.0f)
               .arg_float_bits(0.0f)
               .arg_float_bits(kFallProbe)
               .arg_float_bits(kFallReach)
               .call_at(game::section03::fn::velm_object_fall_and_land)
               .v0() == 1;
}

void set_up_hover(const EnemyKind& k) {
    k.work.speed = 0.0f;
    k.work.pitch = 0.0f;
    k.work.vertical_speed = kBobHeight;
    k.work.heading = k.object.rotation_y;
}

void face_player(const EnemyKind& k) {
    k.work.heading = k.turn_toward_player(kTurnStep);
    k.object.rotation_y = k.work.heading;
}

// The velocity's y is kept out of the obstacle test, which looks along the ground.
bool move_blocked_level(const EnemyKind& k, const GuestField<float>& saved) {
    saved = k.work.velocity_y;
    k.work.velocity_y = 0.0f;
    k.set_velocity_from_heading();
    return k.move_blocked(kProbeMode, kProbeReach, {0.0f, 0.0f, 0.0f});
}

// Rocked about z by 12 a frame: 4 frames one way, 7 back, then forward again.
void rock(const EnemyKind& k, std::int16_t frame, std::uint32_t site) {
    const float step = frame >= 4 && frame <= 10 ? -12.0f : 12.0f;
    k.object.rotation_z = k.equation(site, k.wrap(k.object.rotation_z, step));
}

}  // namespace droppers

void velm_s31_k269_hover(std::uint8_t* rdram, guest_context* ctx) {
    using namespace droppers;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        set_up_hover(k);
    }
    face_player(k);
    k.work.pitch = k.equation(site::kHopperBobSite, k.wrap(k.work.pitch, kBobStep));
    k.set_velocity_from_heading();
    k.set_vertical_velocity_from_pitch();
    if (k.player_within_flat(kAttackRadius)) {
        k.enter(kDropperAttack);
    }
}

void velm_s31_k269_hop(std::uint8_t* rdram, guest_context* ctx) {
    using namespace droppers;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[0];
    const auto away = k.work.counter[1];
    const auto zigzag = k.work.counter[2];
    const auto saved_velocity_y = k.work.value_float[4];
    if (k.first_run()) {
        k.work.speed = 0.0f;
        set_vertical_motion(k, 0.0f);
        k.start_held_animation(kGroundAnimation);
        zigzag = 0;
        away = 0;
        phase = kDrop;
        saved_velocity_y = 0.0f;
    }
    if (phase == kDrop) {
        k.work.heading = k.turn_toward_player(kTurnStep);
        if (fell_and_landed(k)) {
            phase = kOnGround;
        }
    } else if (phase == kOnGround) {
        if (k.player_within_flat(kAttackRadius)) {
            k.work.speed = kRunSpeed;
            if (away != 0) {
                const std::int16_t old = away;
                away = static_cast<std::int16_t>(old + 1);
                if (old > 9) {
                    away = 0;
                    k.work.heading = k.object.rotation_y;
                }
            } else {
                zigzag = static_cast<std::int16_t>(zigzag + 1);
                if (zigzag == 1) {
                    k.work.heading = k.wrap(k.angle_to_player(), kSwing);
                } else if (zigzag == 11) {
                    k.work.heading = k.wrap(k.angle_to_player(), -kSwing);
                } else if (zigzag == 21) {
                    zigzag = 0;
                }
            }
        } else {
            set_vertical_motion(k, kJumpSpeed);
            k.start_held_animation(kJumpAnimation);
            k.work.speed = 0.0f;
            phase = kJumpBack;
        }
    } else if (phase == kJumpBack) {
        k.work.heading = k.turn_toward_player(kTurnStep);
        fell_and_landed(k);
        if (k.work.velocity_y <= 0.0f) {
            k.work.first_call = 0;
            k.object.state = kDropperHover;
        }
    }
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        away = 1;
    }
    if (move_blocked_level(k, saved_velocity_y)) {
        k.work.heading = k.bounce_heading();
        away = 1;
    }
    k.work.velocity_y = saved_velocity_y.get();
    if (away == 0) {
        k.object.rotation_y = k.work.heading;
    }
    if (phase == kOnGround) {
        k.object.y = k.ground_height() + kGroundOffset;
    }
}

void velm_s31_k269_wobble_death(std::uint8_t* rdram, guest_context* ctx) {
    using namespace droppers;
    const EnemyKind k{rdram, ctx};
    const auto frame = k.work.counter[0];
    if (k.first_run()) {
        frame = 0;
        k.object.rotation_y = k.work.contact_direction;
        k.stop();
    }
    const std::int16_t n = frame;
    frame = static_cast<std::int16_t>(n + 1);
    rock(k, n, site::kHopperRockSite);
    if (frame > kRockFrames) {
        k.destroy();
    }
}

void velm_s31_k269_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s31_k269_update, kRomAddress, velm_s31_k269_update)) {
        return;
    }
    run_states(k, {velm_s31_k269_hover, velm_s31_k269_hop, velm_s31_k269_wobble_death});
}

// The first call lifts it 260 above the ground; a return from the ground skips the lift.
void velm_s31_k270_hover(std::uint8_t* rdram, guest_context* ctx) {
    using namespace droppers;
    const EnemyKind k{rdram, ctx};
    if (k.work.first_call == 0) {
        k.work.first_call = 1;
        k.object.y = ground_under(rdram, ctx, k.object.address()) + kHoverLift;
    }
    if (k.work.first_call == 1) {
        k.work.first_call = 2;
        set_up_hover(k);
    }
    k.set_velocity_from_heading();
    face_player(k);
    k.work.pitch = k.equation(site::kCirclerBobSite, k.wrap(k.work.pitch, kBobStep));
    k.set_vertical_velocity_from_pitch();
    if (k.player_within_flat(kAttackRadius)) {
        k.enter(kDropperAttack);
    }
}

void velm_s31_k270_circle(std::uint8_t* rdram, guest_context* ctx) {
    using namespace droppers;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[0];
    const auto spin = k.work.counter[1];
    const auto facing = k.work.value_float[4];
    const auto saved_velocity_y = k.work.value_float[5];
    if (k.first_run()) {
        set_vertical_motion(k, 0.0f);
        k.start_animation(k.object.address(), kGroundAnimation);
        spin = 0;
        phase = kDrop;
        saved_velocity_y = 0.0f;
        facing = 0.0f;
    }
    k.work.speed = 0.0f;
    if (phase == kDrop) {
        if (spin < kSpinTop) {
            spin = static_cast<std::int16_t>(spin + kSpinUp);
        }
        k.work.heading = k.turn_toward_player(kTurnStep);
        if (fell_and_landed(k)) {
            phase = kOnGround;
        }
    } else if (phase == kOnGround) {
        if (k.player_within_flat(kAttackRadius)) {
            k.work.heading = k.equation(site::kCirclerTurnSite, k.wrap(k.work.heading, kCircleTurn));
            // The angle between its heading and the player, 0 to 180.
            const float off = k.wrap(k.angle_to_player(), -k.work.heading);
            facing = off > 180.0f ? 360.0f - off : off;
            facing = 180.0f - facing;
            const double faster = static_cast<double>(k.work.speed.get()) +
                                  static_cast<double>(facing.get()) * k.constant(kCirclingSpeedFactor);
            k.work.speed = k.equation(site::kCirclerSpeedSite, static_cast<float>(faster));
        } else {
            set_vertical_motion(k, kJumpSpeed);
            k.start_animation(k.object.address(), kJumpAnimation);
            phase = kJumpBack;
        }
    } else if (phase == kJumpBack) {
        if (spin > 0) {
            spin = static_cast<std::int16_t>(spin - kSpinDown);
        }
        fell_and_landed(k);
        if (k.work.velocity_y <= 0.0f) {
            k.object.state = kDropperHover;
            k.work.first_call = 1;
        }
    }
    k.hold_animation();
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
    }
    if (move_blocked_level(k, saved_velocity_y)) {
        k.work.heading = k.bounce_heading();
        k.set_velocity_from_heading();
        k.move_blocked(kProbeMode, kProbeReach, {0.0f, 0.0f, 0.0f});
    }
    k.work.velocity_y = saved_velocity_y.get();
    k.object.rotation_y =
        k.equation(site::kCirclerSpinSite, k.wrap(k.object.rotation_y, static_cast<float>(spin.get())));
    if (phase == kOnGround) {
        k.object.y = k.ground_height() + kGroundOffset;
    }
}

void velm_s31_k270_wobble_death(std::uint8_t* rdram, guest_context* ctx) {
    using namespace droppers;
    const EnemyKind k{rdram, ctx};
    const auto frame = k.work.counter[1];
    const auto phase = k.work.counter[0];
    if (k.first_run()) {
        frame = 0;
        phase = 0;
        k.work.heading = k.wrap(k.work.contact_direction, 180.0f);
        k.object.rotation_y = k.work.contact_direction;
        k.stop();
    }
    if (phase == 0) {
        const std::int16_t n = frame;
        frame = static_cast<std::int16_t>(n + 1);
        rock(k, n, site::kCirclerRockSite);
        if (frame > kRockFrames) {
            phase = 1;
        }
    }
    if (phase == 1) {
        k.destroy();
    }
}

void velm_s31_k270_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s31_k270_update, kRomAddress, velm_s31_k270_update)) {
        return;
    }
    run_states(k, {velm_s31_k270_hover, velm_s31_k270_circle, velm_s31_k270_wobble_death});
}
