// Kind 318, the charging ground creature.
#include "game/section11/ground_charger.h"

#include "game/section11/addresses.h"
#include "game/section11/hook_sites.h"

using namespace game::section11;
using namespace game::stage_overlays;

namespace ground_charger {

constexpr float kSteerRadius = 600.0f;
constexpr float kWallRadius = 30.0f;
constexpr std::int32_t kLookTicksBase = 15;
constexpr std::int32_t kLookTicksSpread = 5;
constexpr float kFirstSwing = 30.0f;
constexpr std::int32_t kFirstSwingSpread = 15;
constexpr float kSwing = 30.0f;
constexpr float kLookTurn = 12.0f;
constexpr float kSteerTurn = 12.0f;
constexpr float kSteeredSpeed = 22.0f;
constexpr float kStraightSpeed = 17.0f;
constexpr std::uint32_t kChargeSound = 247;
constexpr float kChaseSpeed = 26.0f;
constexpr float kChaseTurn = 8.0f;
constexpr float kHopSpeed = 30.0f;
constexpr float kHopGravity = 3.0f;
constexpr float kTipOver = -60.0f;
constexpr float kTipStep = 6.0f;
constexpr float kLandingFall = -25.0f;
enum Look : std::int16_t { kWait = 0, kLookAround = 1, kCharge = 2 };

struct Fields {
    explicit Fields(const EnemyKind& k)
        : timer(k.work.counter[0]),
          step(k.work.counter[1]),
          swings(k.work.counter[2]),
          animation_held(k.work.counter[3]),
          tipped_pitch(k.work.value_float[4]) {}
    GuestField<std::int16_t> timer;
    GuestField<std::int16_t> step;
    GuestField<std::int16_t> swings;
    GuestField<std::int16_t> animation_held;
    GuestField<float> tipped_pitch;
};

// The timer as the game counts it: taken, stored less one; true when the value taken was 0.
bool timer_ran_out(const Fields& f) {
    const std::int16_t taken = f.timer;
    f.timer = static_cast<std::int16_t>(taken - 1);
    return taken == 0;
}

void look_around(const EnemyKind& k, const Fields& f) {
    switch (f.step) {
        case kWait:
            if (timer_ran_out(f)) {
                f.timer = static_cast<std::int16_t>(k.random_below(kLookTicksSpread) + kLookTicksBase);
                f.step = kLookAround;
                k.start_animation(k.object.address(), 2);
                k.work.heading =
                    k.wrap(k.work.heading, kFirstSwing + static_cast<float>(k.random_below(kFirstSwingSpread)));
            }
            break;
        case kLookAround: {
            const std::int32_t way = turn_direction(k, k.object.rotation_y, k.work.heading, kLookTurn);
            k.object.rotation_y =
                k.equation(site::kChargerLookYawSite, k.wrap(k.object.rotation_y, kLookTurn * static_cast<float>(way)));
            if (way != 0) {
                break;
            }
            f.swings = static_cast<std::int16_t>(f.swings + 1);
            if (f.swings == 1) {
                k.work.heading = k.wrap(k.work.heading, -kSwing);
            } else if (f.swings == 2) {
                k.work.heading = k.wrap(k.work.heading, kSwing);
            } else if (f.swings == 3) {
                f.step = kCharge;
                k.start_animation(k.object.address(), 1);
                k.play_sound(kChargeSound);
                f.swings = 0;
            }
            break;
        }
        case kCharge:
            if (k.player_within(kSteerRadius)) {
                const float toward = k.turn_toward_player(kSteerTurn);
                k.work.heading = k.equation(site::kChargerSteerHeadingSite, toward);
                k.object.rotation_y = k.equation(site::kChargerSteerYawSite, toward);
                k.work.speed = kSteeredSpeed;
            } else {
                k.work.speed = kStraightSpeed;
            }
            if (timer_ran_out(f)) {
                f.timer = 1;
                f.step = kWait;
                k.start_animation(k.object.address(), 0);
                k.work.speed = 0.0f;
            }
            break;
        default:
            break;
    }
}

}  // namespace ground_charger

void velm_s11_kind318_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ground_charger;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.object.rotation_y = k.work.heading;
        f.timer = 1;
        f.step = kWait;
        f.swings = 0;
        k.start_animation(k.object.address(), 0);
    }
    look_around(k, f);
    walk_facing_heading(k, kWallRadius);
}

void velm_s11_kind318_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ground_charger;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = kChaseSpeed;
        if (f.animation_held == 0) {
            k.start_animation(k.object.address(), 1);
        }
    }
    const float heading = k.has_contact() ? k.contact_angle_reversed() : k.turn_toward_player(kChaseTurn);
    k.work.heading = k.equation(site::kChargerChaseHeadingSite, heading);
    walk_on_ground(k);
    wall_bounce(k, kWallRadius);
    k.object.rotation_y = k.equation(site::kChargerChaseYawSite, k.work.heading);
    ground_follow(k);
    if (!k.player_within(kSteerRadius)) {
        k.enter(kChargerLookAround);
    }
}

void velm_s11_kind318_state10(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ground_charger;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.stop();
        if (f.animation_held == 0) {
            k.start_animation(k.object.address(), 1);
        }
        set_vertical_motion(k, kHopSpeed, kHopGravity);
        f.tipped_pitch = k.wrap(k.object.rotation_x, kTipOver);
    }
    const std::int32_t way = turn_direction(k, k.object.rotation_x, f.tipped_pitch, kTipStep);
    k.object.rotation_x =
        k.equation(site::kChargerTipSite, k.wrap(k.object.rotation_x, kTipStep * static_cast<float>(way)));
    if (fall_and_land(k, kLandingFall, 0.0f) == 1) {
        k.destroy();
    }
}

void velm_s11_kind318_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s11_kind318_behaviour, kRomAddress, velm_s11_kind318_behaviour)) {
        return;
    }
    run_state_routine(k, {{kChargerLookAround, velm_s11_kind318_state1},
                          {kChargerChase, velm_s11_kind318_state2},
                          {kStateDefeated, velm_s11_kind318_state10}});
}
