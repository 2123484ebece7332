// Kind 278, the flying strafer.
#include "game/section31/strafer.h"

#include "game/section31/addresses.h"
#include "game/section31/hook_sites.h"
#include "kind_steps.h"

#include <cmath>

using namespace game::section31;
using namespace game::stage_overlays;

namespace strafer {

constexpr float kAttackRadius = 200.0f;
constexpr std::uint32_t kProbeMode = 3;
constexpr float kProbeReach = 40.0f;
constexpr float kHoverHeight = 40.0f;
constexpr float kSideways = 90.0f;
constexpr std::int16_t kSpeedUpFrames = 30;
constexpr std::int16_t kCycleFrames = 40;
constexpr float kDriftTop = 5.0f;
constexpr std::int32_t kPitchSpread = -180;
constexpr std::uint32_t kAttackSound = 248;
constexpr float kStrafeSpeed = 5.0f;
constexpr float kPursueSpeed = 7.0f;
// Within these angles off the line the player is to its side, and it hangs still.
constexpr float kSideFrom = 85.0f;
constexpr float kSideTo = 95.0f;
constexpr float kOtherSideFrom = 265.0f;
constexpr float kOtherSideTo = 275.0f;

enum Animation : std::uint32_t { kDrift = 0, kPursueDrift = 1, kOpen = 2, kBite = 3, kClose = 4 };

struct Attack {
    float speed;
    std::uint32_t recoil_site;
};

void reverse(const EnemyKind& k) {
    k.work.heading = k.wrap(k.work.heading, 180.0f);
    k.work.pitch = k.wrap(k.work.pitch, 180.0f);
}

// It keeps 40 above whatever lies within 40 under its next position, and keeps its height over
// nothing.
void hover(const EnemyKind& k) {
    const EnemyKind::FloorProbe floor = k.probe_floor(-kHoverHeight);
    if (floor.result != 0) {
        k.object.y = floor.second + kHoverHeight;
    }
}

// Along its line toward the side the player is on, or still while the player is to its side;
// pitched toward the player.
void follow_line(const EnemyKind& k, float speed) {
    const auto line = k.work.value_float[4];
    const auto off = k.work.value_float[5];
    off = line - k.angle_to_player();
    const float d = std::fabs(off.get());
    if (d < kSideFrom || d > kOtherSideTo) {
        k.work.speed = speed;
        k.work.heading = line.get();
    } else if (d > kSideTo && d < kOtherSideFrom) {
        k.work.speed = speed;
        k.work.heading = k.wrap(line, 180.0f);
    } else {
        k.work.speed = 0.0f;
    }
    k.work.pitch = k.folded_pitch_to_player();
}

void set_up_attack(const EnemyKind& k, float speed) {
    k.work.counter[1] = 0;
    k.work.counter[0] = 0;
    k.work.value_float[4] = k.wrap(k.object.rotation_y, kSideways);
    k.work.value_float[5] = 0.0f;
    k.work.speed = speed;
    k.work.vertical_speed = speed;
}

// The steps both attacks end every frame with: a contact or an obstacle reverses it into a recoil
// that slows it to a stop, else it follows its line.
void attack_tail(const EnemyKind& k, const Attack& a) {
    const auto recoil = k.work.counter[1];
    if (k.has_contact()) {
        reverse(k);
        recoil = 1;
    }
    if (recoil != 0) {
        k.work.speed = k.equation(a.recoil_site, k.work.speed - 1.0f);
        if (k.work.speed <= 0.0f) {
            recoil = 0;
            k.work.speed = a.speed;
        }
    } else {
        follow_line(k, a.speed);
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (k.move_blocked(kProbeMode, kProbeReach, {0.0f, 0.0f, 0.0f})) {
        reverse(k);
        recoil = 1;
    }
    hover(k);
}

}  // namespace strafer

void velm_s31_k278_drift(std::uint8_t* rdram, guest_context* ctx) {
    using namespace strafer;
    const EnemyKind k{rdram, ctx};
    const auto cycle = k.work.counter[0];
    const auto hit_points = k.work.counter[1];
    const auto pitch_rate = k.work.value_float[4];
    if (k.first_run()) {
        k.work.speed = 0.0f;
        cycle = 0;
        pitch_rate = 0.0f;
        hit_points = k.work.hit_points.get();
        k.object.rotation_x = 90.0f;
        k.start_animation(k.object.address(), kDrift);
        set_mouth(k, kMouthWalking);
    }
    cycle = static_cast<std::int16_t>(cycle + 1);
    if (cycle < kSpeedUpFrames) {
        if (k.work.speed < kDriftTop) {
            k.work.speed = k.equation(site::kStraferSpeedUpSite, k.work.speed + 1.0f);
        }
    } else {
        if (k.work.speed > 0.0f) {
            k.work.speed = k.equation(site::kStraferSlowSite, k.work.speed - 1.0f);
        }
        if (cycle == kSpeedUpFrames) {
            pitch_rate = static_cast<float>(k.random_below(kPitchSpread));
            const bool right = k.random_below(2) != 0;
            k.work.heading = k.wrap(k.object.rotation_y, right ? kSideways : -kSideways);
        }
        const auto turn = static_cast<float>(static_cast<double>(pitch_rate.get()) * k.constant(kStraferPitchFactor));
        k.work.pitch = k.equation(site::kStraferPitchSite, k.wrap(k.work.pitch, turn));
        if (cycle >= kCycleFrames) {
            cycle = 0;
        }
    }
    if (k.has_contact()) {
        reverse(k);
    }
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
    if (k.move_blocked(kProbeMode, kProbeReach, {0.0f, 0.0f, 0.0f})) {
        reverse(k);
    }
    hover(k);
    if (k.player_within_flat(kAttackRadius)) {
        k.enter(kStraferStrafe);
    }
    // A hurt strafer pursues from its next animation end, even with the player close.
    if (k.animation_ended() && k.work.hit_points != hit_points) {
        k.enter(kStraferPursue);
    }
}

void velm_s31_k278_strafe(std::uint8_t* rdram, guest_context* ctx) {
    using namespace strafer;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[0];
    const auto hit_points = k.work.counter[2];
    if (k.first_run()) {
        set_up_attack(k, kStrafeSpeed);
        hit_points = k.work.hit_points.get();
        k.play_sound(kAttackSound);
        k.start_animation(k.object.address(), kOpen);
        set_mouth(k, kMouthMoving);
    }
    if (phase == 0) {
        if (k.animation_ended()) {
            k.start_held_animation(kBite);
            set_mouth(k, kMouthBiting);
            phase = 1;
        }
    } else if (phase == 1) {
        if (k.animation_ended()) {
            k.start_held_animation(kClose);
            set_mouth(k, kMouthMoving);
            phase = 2;
        }
    } else if (phase == 2 && k.animation_ended()) {
        if (k.work.hit_points == hit_points) {
            k.work.first_call = 0;
            if (!k.player_within_flat(kAttackRadius)) {
                k.object.state = kStraferDrift;
            }
        } else {
            k.enter(kStraferPursue);
        }
    }
    attack_tail(k, {kStrafeSpeed, site::kStraferRecoilSite});
}

void velm_s31_k278_pursue(std::uint8_t* rdram, guest_context* ctx) {
    using namespace strafer;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[0];
    const auto recoil = k.work.counter[1];
    if (k.first_run()) {
        set_up_attack(k, kPursueSpeed);
        k.start_animation(k.object.address(), kPursueDrift);
        set_mouth(k, kMouthWalking);
    }
    if (phase == 0) {
        if (recoil == 0 && k.player_within_flat(kAttackRadius)) {
            k.play_sound(kAttackSound);
            k.start_animation(k.object.address(), kOpen);
            set_mouth(k, kMouthMoving);
            phase = 1;
        }
    } else if (phase == 1) {
        if (k.animation_ended()) {
            k.start_animation(k.object.address(), kBite);
            set_mouth(k, kMouthBiting);
            k.hold_animation();
            phase = 2;
        }
    } else if (phase == 2) {
        if (k.animation_ended()) {
            k.start_animation(k.object.address(), kClose);
            set_mouth(k, kMouthMoving);
            k.hold_animation();
            phase = 3;
        }
    } else if (phase == 3 && k.animation_ended()) {
        k.work.first_call = 0;
    }
    attack_tail(k, {kPursueSpeed, site::kStraferPursueRecoilSite});
}

void velm_s31_k278_shrink_death(std::uint8_t* rdram, guest_context* ctx) {
    shrink_away(EnemyKind{rdram, ctx}, {kStraferLastScale, kStraferShrinkShare, site::kStraferShrinkXSite,
                                        site::kStraferShrinkZSite, site::kStraferShrinkYSite});
}

void velm_s31_k278_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s31_k278_update, kRomAddress, velm_s31_k278_update)) {
        return;
    }
    switch (k.object.state) {
        case kStraferDrift:
            k.call().call(velm_s31_k278_drift);
            break;
        case kStraferStrafe:
            k.call().call(velm_s31_k278_strafe);
            break;
        case kStraferPursue:
            k.call().call(velm_s31_k278_pursue);
            break;
        case kStateDefeated:
            k.call().call(velm_s31_k278_shrink_death);
            break;
        default:
            break;
    }
}
