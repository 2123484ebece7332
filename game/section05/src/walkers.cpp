// Kinds 264 and 265, the walkers.
#include "game/section05/walkers.h"

#include "game/section03/object_orientation.h"
#include "game/section05/addresses.h"
#include "game/section05/hook_sites.h"

using namespace game::section05;
using namespace game::stage_overlays;

namespace walkers {

constexpr float kPlayerNear = 300.0f;
constexpr float kWallRadius = 30.0f;

// Kind 264.
constexpr float kWanderSpeed = 7.0f;
constexpr std::int16_t kWanderTurnTicks = 7;
constexpr float kWanderTurn = 10.0f;
constexpr float kChaseTopSpeed = 22.0f;
constexpr float kBraking = 0.68f;
constexpr float kChaseTurn = 6.0f;
enum Chase : std::int16_t { kChasing = 0, kBrakingAway = 1 };

// Kind 265.
constexpr std::int16_t kIdleTicks = 20;
constexpr std::int16_t kWalkTicks = 95;
constexpr float kWalkSpeed = 6.0f;
constexpr std::int32_t kHeadings = 12;
constexpr std::int32_t kHeadingStep = 30;
constexpr float kTurnStep = 6.0f;
enum Stroll : std::int16_t { kIdle = 0, kTurning = 1, kWalking = 2 };
constexpr float kLeapTurn = 12.0f;
constexpr std::int16_t kCrouchTicks = 6;
constexpr float kLeapRise = 7.5f;
constexpr float kLeapSpeed = 9.0f;
constexpr float kHoverHeight = 90.0f;
constexpr float kHoverSpeed = 18.0f;
constexpr float kHoverTurn = 6.0f;
constexpr float kDescentSpeed = 9.0f;
enum Leap : std::int16_t { kRising = 1, kHovering = 2, kDescending = 3, kLanding = 4 };

// The down state of both: 45 degrees a tick for 17 ticks, then destroyed with its drop.
constexpr std::int16_t kSpinTicks = 16;
constexpr float kSpinTurn = 45.0f;

struct Fields {
    explicit Fields(const EnemyKind& k) : timer(k.work.counter[0]), step(k.work.counter[1]) {}
    GuestField<std::int16_t> timer;
    GuestField<std::int16_t> step;
};

// The timer as the game counts it: taken, stored less one; true when the value taken was 0.
bool timer_ran_out(const Fields& f) {
    const std::int16_t taken = f.timer;
    f.timer = static_cast<std::int16_t>(taken - 1);
    return taken == 0;
}

void spin_away(const EnemyKind& k, std::uint32_t site) {
    const Fields f{k};
    if (k.first_run()) {
        k.stop();
        f.timer = kSpinTicks;
    }
    k.object.rotation_y = k.equation(site, k.wrap(k.object.rotation_y, kSpinTurn));
    if (f.timer != 0) {
        f.timer = static_cast<std::int16_t>(f.timer - 1);
    } else {
        k.destroy();
    }
}

void stroll(const EnemyKind& k, const Fields& f) {
    switch (f.step) {
        case kIdle:
            if (timer_ran_out(f)) {
                f.timer = kWalkTicks;
                f.step = kTurning;
                k.start_animation(k.object.address(), 1);
                k.work.speed = kWalkSpeed;
                k.work.heading = static_cast<float>(kHeadingStep * k.random_below(kHeadings));
            }
            break;
        case kTurning: {
            const std::int32_t way = turn_direction(k, k.object.rotation_y, k.work.heading, kTurnStep);
            k.object.rotation_y =
                k.equation(site::kKind265TurnSite, k.wrap(k.object.rotation_y, kTurnStep * static_cast<float>(way)));
            if (way == 0) {
                f.step = kWalking;
            }
            break;
        }
        case kWalking:
            if (timer_ran_out(f)) {
                f.timer = kIdleTicks;
                f.step = kIdle;
                k.start_animation(k.object.address(), 0);
                k.work.speed = 0.0f;
            }
            break;
        default:
            break;
    }
}

void leap(const EnemyKind& k, const Fields& f) {
    switch (f.step) {
        case kRising:
            k.work.heading = k.turn_toward_player(kLeapTurn);
            k.object.rotation_y = k.work.heading;
            if (f.timer == kCrouchTicks) {
                k.work.velocity_y = kLeapRise;
                k.work.speed = kLeapSpeed;
            }
            f.timer = static_cast<std::int16_t>(f.timer + 1);
            if (!(k.probe_collision(0.0f).first + kHoverHeight > k.object.y)) {
                f.timer = 0;
                f.step = kHovering;
                k.work.velocity_y = 0.0f;
                k.work.speed = kHoverSpeed;
                k.start_animation(k.object.address(), 3);
            }
            break;
        case kHovering:
            k.object.y = k.probe_collision(0.0f).first + kHoverHeight;
            k.work.heading = k.turn_toward_player(kHoverTurn);
            k.object.rotation_y = k.work.heading;
            if (!k.player_within(kPlayerNear)) {
                k.work.speed = kDescentSpeed;
                f.step = kDescending;
                k.start_animation(k.object.address(), 4);
            }
            break;
        case kDescending: {
            k.work.velocity_y = -kLeapRise;
            const EnemyKind::FloorProbe floor = k.probe_collision(-kLeapRise);
            if (floor.result != 0) {
                k.object.y = floor.second;
                k.start_animation(k.object.address(), 5);
                f.step = kLanding;
                k.work.speed = 0.0f;
                k.work.velocity_y = 0.0f;
            }
            break;
        }
        case kLanding:
            if (k.animation_ended_unsampled()) {
                k.enter(kWalkerWander);
            }
            break;
        default:
            break;
    }
}

}  // namespace walkers

void velm_s5_kind264_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace walkers;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = kWanderSpeed;
        k.work.pitch = 0.0f;
        k.work.vertical_speed = 0.0f;
        k.object.rotation_y = k.work.heading;
        f.timer = kWanderTurnTicks;
    }
    if (f.step == 0) {
        k.start_animation(k.object.address(), 1);
        f.step = 1;
    }
    if (timer_ran_out(f)) {
        const float turned = k.wrap(k.work.heading, kWanderTurn);
        k.work.heading = k.equation(site::kKind264WanderHeadingSite, turned);
        k.object.rotation_y = k.equation(site::kKind264WanderYawSite, turned);
        f.timer = kWanderTurnTicks;
    }
    walk_facing_heading(k, kWallRadius);
    if (k.player_within(kPlayerNear)) {
        k.enter(kWalkerChase);
    }
}

void velm_s5_kind264_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace walkers;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.timer = kChasing;
    }
    if (!k.player_within(kPlayerNear)) {
        f.timer = kBrakingAway;
    }
    if (f.timer == kChasing) {
        if (k.work.speed < kChaseTopSpeed) {
            const double faster = static_cast<double>(k.work.speed) + k.constant(kChaseAcceleration);
            k.work.speed = k.equation(site::kKind264AccelerateSite, static_cast<float>(faster));
        }
    } else if (f.timer == kBrakingAway) {
        if (k.work.speed > kWanderSpeed) {
            k.work.speed = k.equation(site::kKind264BrakeSite, k.work.speed - kBraking);
        } else {
            k.enter(kWalkerWander);
            f.timer = kChasing;
        }
    }
    if (!contact_turn(k)) {
        k.work.heading = k.turn_toward_player(kChaseTurn);
        k.object.rotation_y = k.work.heading;
    }
    walk_on_ground(k);
    wall_bounce(k, kWallRadius);
    ground_follow(k);
    k.object.rotation_y = k.work.heading;
}

void velm_s5_kind264_state10(std::uint8_t* rdram, guest_context* ctx) {
    walkers::spin_away(EnemyKind{rdram, ctx}, site::kKind264SpinSite);
}

void velm_s5_kind264_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s5_kind264_behaviour, kRomAddress, velm_s5_kind264_behaviour)) {
        return;
    }
    run_state_routine(k, {{kWalkerWander, velm_s5_kind264_state1},
                          {kWalkerChase, velm_s5_kind264_state2},
                          {kStateDefeated, velm_s5_kind264_state10}});
}

void velm_s5_kind265_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace walkers;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.pitch = 0.0f;
        k.work.vertical_speed = 0.0f;
        k.object.rotation_y = k.work.heading;
        f.timer = kIdleTicks;
        f.step = kIdle;
        k.start_animation(k.object.address(), 0);
    }
    stroll(k, f);
    walk_facing_heading(k, kWallRadius);
    if (k.player_within(kPlayerNear)) {
        k.enter(kWalkerChase);
    }
}

void velm_s5_kind265_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace walkers;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.velocity_y = 0.0f;
        f.timer = 0;
        f.step = kRising;
        k.start_animation(k.object.address(), 2);
    }
    leap(k, f);
    if (f.step != kHovering) {
        k.hold_animation();
    }
    contact_turn(k);
    k.set_velocity_from_heading();
    const float rise = k.work.velocity_y;
    k.work.velocity_y = 0.0f;
    wall_bounce(k, kWallRadius);
    k.object.rotation_y = k.work.heading;
    k.work.velocity_y = rise;
}

void velm_s5_kind265_state10(std::uint8_t* rdram, guest_context* ctx) {
    walkers::spin_away(EnemyKind{rdram, ctx}, site::kKind265SpinSite);
}

void velm_s5_kind265_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s5_kind265_behaviour, kRomAddress, velm_s5_kind265_behaviour)) {
        return;
    }
    run_state_routine(k, {{kWalkerWander, velm_s5_kind265_state1},
                          {kWalkerChase, velm_s5_kind265_state2},
                          {kStateDefeated, velm_s5_kind265_state10}});
}
