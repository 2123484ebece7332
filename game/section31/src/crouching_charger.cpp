// Kind 281, the crouching charger.
#include "game/section31/crouching_charger.h"

#include "game/section03/object_orientation.h"
#include "game/section31/addresses.h"
#include "game/section31/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"

#include <algorithm>
#include <cmath>

using namespace game::section31;
using namespace game::stage_overlays;

namespace crouching_charger {

constexpr float kNearRadius = 700.0f;
constexpr std::uint32_t kProbeMode = 1;
constexpr float kProbeReach = 50.0f;
constexpr std::uint32_t kCallSound = 244;
constexpr float kFullSize = 1.0f;
constexpr float kCrouchSize = 0.5f;
constexpr float kSizeStep = 0.01f;
constexpr std::int16_t kFrameCap = 50;
constexpr std::int16_t kStartFrame = 10;
constexpr float kRunSpeed = 15.0f;
constexpr std::int16_t kStretchEnd = 24;
constexpr std::int16_t kChargeFrom = 10;
constexpr std::int32_t kPauseChance = 50;
constexpr float kTurnStep = 10.0f;
// Within this many degrees of its target it counts as facing it.
constexpr float kFacing = 10.0f;
constexpr float kDashTop = 30.0f;
constexpr float kDashGain = 2.0f;
constexpr std::int16_t kDashFrames = 23;
constexpr std::int16_t kCallFrom = 5;
constexpr float kFlattenStep = 0.05f;
constexpr float kFlattenEnd = 0.1f;

enum Animation : std::uint32_t { kStand = 0, kRun = 1, kCallOpen = 2, kCallClose = 3 };
enum ChargeStep : std::int16_t { kCrouch = 0, kAim = 1, kDash = 2 };

constexpr JumpTable kStates{
    "velm_s31_remaining_80222458", kKind281StateJump, kKind281StateTable, 10, kRamAddress, kCodeEnd};

// The work fields of its states.
struct Fields {
    explicit Fields(const EnemyKind& k)
        : roamed(k.work.counter[0]),
          frames(k.work.counter[1]),
          moving(k.work.counter[2]),
          direction(k.work.counter[3]),
          lead_away(k.work.counter[4]),
          step(k.work.counter[5]),
          met(k.work.counter[6]),
          target(k.work.value_float[4]),
          size(k.work.value_float[5]),
          difference(k.work.value_float[6]) {}
    GuestField<std::int16_t> roamed;
    GuestField<std::int16_t> frames;
    GuestField<std::int16_t> moving;
    GuestField<std::int16_t> direction;
    GuestField<std::int16_t> lead_away;
    GuestField<std::int16_t> step;
    GuestField<std::int16_t> met;
    GuestField<float> target;
    GuestField<float> size;
    GuestField<float> difference;
};

void move(const EnemyKind& k) {
    k.work.velocity_y = 0.0f;
    k.set_velocity_from_heading();
}

void stand_on_ground(const EnemyKind& k) { k.object.y = k.ground_height(); }

bool blocked_or_touched(const EnemyKind& k) {
    return k.move_blocked(kProbeMode, kProbeReach, {0.0f, 0.0f, 0.0f}) || k.has_contact();
}

// Leaves the state for `state`, its set-up to run on the next frame.
void switch_to(const EnemyKind& k, std::int32_t state) {
    k.object.state = state;
    k.work.speed = 0.0f;
    k.work.first_call = 0;
}

void count_frame(const GuestField<std::int16_t>& frames) {
    frames = static_cast<std::int16_t>(std::min<int>(frames + 1, kFrameCap));
}

// Turns by 10 in the direction `d` and faces the way it heads.
void turn_by(const EnemyKind& k, const Fields& f, std::int32_t d, std::uint32_t heading_site, std::uint32_t yaw_site) {
    f.direction = static_cast<std::int16_t>(d);
    k.work.heading = k.equation(heading_site, k.wrap(k.work.heading, kTurnStep * static_cast<float>(d)));
    k.object.rotation_y = k.equation(yaw_site, k.work.heading);
}

// The charge's and the pause's set-up: standing, at their first step.
void set_up_standing(const EnemyKind& k, const Fields& f) {
    k.work.speed = 0.0f;
    f.frames = 0;
    f.step = 0;
    k.start_animation(k.object.address(), kStand);
}

void count_up_to_cap(const GuestField<std::int16_t>& frames) {
    if (frames <= kFrameCap) {
        frames = static_cast<std::int16_t>(frames + 1);
    }
}

bool facing(float difference) { return difference <= kFacing || difference >= 360.0f - kFacing; }

}  // namespace crouching_charger

// A hit restores its full size and, but in a pause, turns it away; the last hit point flattens it.
void velm_s31_k281_message(std::uint8_t* rdram, guest_context* ctx) {
    using namespace crouching_charger;
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactHit) {
        k.flash_on_hit();
        k.work.value_float[5] = kFullSize;
        if (k.object.state != kChargerPause) {
            switch_to(k, kChargerTurn);
        }
    } else if (code == kContactLastHitPoint) {
        k.end_by_contact(kStateDefeated);
    }
}

void velm_s31_k281_roam(std::uint8_t* rdram, guest_context* ctx) {
    using namespace crouching_charger;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        if (f.roamed == 0) {
            k.work.heading = static_cast<float>(k.random_below(359));
            f.size = kFullSize;
        }
        k.object.rotation_y = k.work.heading;
        f.roamed = 1;
        f.frames = 0;
        f.met = 0;
        k.work.speed = 0.0f;
        k.start_animation(k.object.address(), kStand);
    }
    // It grows back to full size.
    const float grown = k.equation(site::kChargerGrowSite, f.size + kSizeStep);
    f.size = grown > kFullSize ? kFullSize : grown;
    k.set_scale(f.size);
    count_frame(f.frames);
    if (f.frames == kStartFrame) {
        k.start_animation(k.object.address(), kRun);
        k.work.speed = kRunSpeed;
    }
    move(k);
    if (k.work.speed != 0.0f) {
        f.moving = static_cast<std::int16_t>(f.moving + 1);
    }
    if (f.moving > kStretchEnd) {
        f.lead_away = f.met != 0 ? 1 : 0;
        switch_to(k, kChargerTurn);
        f.moving = 0;
        f.met = 0;
    } else if (f.moving > 1) {
        if (k.player_within(kNearRadius) && f.moving > kChargeFrom) {
            switch_to(k, kChargerCharge);
            f.moving = 0;
            f.met = 0;
        }
        // The pause is drawn last and wins.
        if (k.random_below(kPauseChance) == 0) {
            switch_to(k, kChargerPause);
        }
    }
    if (blocked_or_touched(k)) {
        if (f.met == 0) {
            k.start_animation(k.object.address(), kStand);
        }
        f.met = 1;
    }
    stand_on_ground(k);
}

// To a drawn heading, or after an obstacle or a contact 90 to 179 degrees on from its heading.
void velm_s31_k281_turn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace crouching_charger;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        f.frames = 0;
        if (f.lead_away == 0) {
            f.target = static_cast<float>(k.random_below(359));
        } else {
            f.target = k.wrap(k.work.heading, static_cast<float>(k.random_below(90) + 90));
        }
        k.start_animation(k.object.address(), kStand);
    }
    k.set_scale(f.size);
    count_frame(f.frames);
    if (f.frames == kStartFrame) {
        k.start_animation(k.object.address(), kRun);
    }
    if (f.frames >= kStartFrame) {
        const std::int32_t d = k.call()
                                   .f12(k.work.heading)
                                   .f14(f.target)
                                   .arg_float_bits(kTurnStep)
                                   .call_at(game::section03::fn::velm_angle_turn_direction)
                                   .s_v0();
        turn_by(k, f, d, site::kChargerTurnSite, site::kChargerTurnYawSite);
        f.difference = std::fabs(k.work.heading - f.target);
        if (facing(f.difference)) {
            k.enter(kChargerRoam);
        }
    }
    move(k);
    stand_on_ground(k);
}

// It crouches to half size, turns to face the player, calls and dashes, and again while the player
// stays near.
void velm_s31_k281_charge(std::uint8_t* rdram, guest_context* ctx) {
    using namespace crouching_charger;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        set_up_standing(k, f);
    }
    k.set_scale(f.size);
    if (f.step == kCrouch) {
        count_up_to_cap(f.frames);
        const float shrunk = k.equation(site::kChargerShrinkSite, f.size - kSizeStep);
        f.size = shrunk < kCrouchSize ? kCrouchSize : shrunk;
        if (f.frames >= kStartFrame && f.size == kCrouchSize) {
            k.start_animation(k.object.address(), kRun);
            f.step = kAim;
        }
    } else if (f.step == kAim) {
        turn_by(k, f, k.turn_direction_to_player(kTurnStep), site::kChargerAimSite, site::kChargerAimYawSite);
        f.difference = std::fabs(k.object.rotation_y - k.angle_to_player());
        if (facing(f.difference)) {
            k.play_sound(kCallSound);
            f.step = kDash;
        }
    } else if (f.step == kDash) {
        if (k.work.speed < kDashTop) {
            k.work.speed = k.equation(site::kChargerDashSite, k.work.speed + kDashGain);
        }
        f.moving = static_cast<std::int16_t>(f.moving + 1);
        if (f.moving >= kDashFrames) {
            k.work.speed = 0.0f;
            f.frames = 0;
            f.moving = 0;
            f.step = kCrouch;
            k.start_animation(k.object.address(), kStand);
        }
    }
    if (!k.player_within(kNearRadius)) {
        switch_to(k, kChargerTurn);
        f.moving = 0;
        f.lead_away = 0;
    }
    move(k);
    if (blocked_or_touched(k)) {
        switch_to(k, kChargerTurn);
        f.moving = 0;
        f.lead_away = 1;
    }
    stand_on_ground(k);
}

// It stands and calls, then roams on.
void velm_s31_k281_pause(std::uint8_t* rdram, guest_context* ctx) {
    using namespace crouching_charger;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        set_up_standing(k, f);
    }
    k.set_scale(f.size);
    if (f.step == 0) {
        count_up_to_cap(f.frames);
        if (f.frames >= kCallFrom) {
            k.start_held_animation(kCallOpen);
            k.play_sound(kCallSound);
            f.step = 1;
        }
    } else if (f.step == 1) {
        if (k.animation_ended()) {
            k.start_held_animation(kCallClose);
            f.step = 2;
        }
    } else if (f.step == 2 && k.animation_ended()) {
        k.object.state = kChargerRoam;
        f.frames = 0;
        f.step = 0;
        k.work.first_call = 0;
    }
    move(k);
    stand_on_ground(k);
}

void velm_s31_k281_flatten_death(std::uint8_t* rdram, guest_context* ctx) {
    using namespace crouching_charger;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.stop();
    }
    k.object.scale_x = k.equation(site::kChargerFlattenSite, k.object.scale_x - kFlattenStep);
    if (k.object.scale_x <= kFlattenEnd) {
        k.destroy();
    }
}

void velm_s31_remaining_80222458(std::uint8_t* rdram, guest_context* ctx) {
    using namespace crouching_charger;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s31_remaining_80222458, kRomAddress, velm_s31_remaining_80222458)) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (!jump_table_has_case(k.mem(), kStates, static_cast<std::int32_t>(static_cast<std::uint32_t>(state) - 1u))) {
        return;
    }
    switch (state) {
        case kChargerRoam:
            k.call().call(velm_s31_k281_roam);
            break;
        case kChargerTurn:
            k.call().call(velm_s31_k281_turn);
            break;
        case kChargerCharge:
            k.call().call(velm_s31_k281_charge);
            break;
        case kChargerPause:
            k.call().call(velm_s31_k281_pause);
            break;
        case kStateDefeated:
            k.call().call(velm_s31_k281_flatten_death);
            break;
        default:
            break;
    }
}
