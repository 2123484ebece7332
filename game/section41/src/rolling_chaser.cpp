// Kind 274, the rolling chaser.
#include "game/section41/rolling_chaser.h"

#include "game/section41/addresses.h"
#include "game/section41/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "rolling_steps.h"

using namespace game::section41;
using namespace game::stage_overlays;

namespace rolling_chaser {

constexpr float kWakeRadius = 1000.0f;
constexpr float kChaseRadius = 1500.0f;
constexpr float kTopRollSpeed = 20.0f;
constexpr float kTopSlopeSpeed = 30.0f;
constexpr float kWallRadius = 100.0f;
constexpr std::uint32_t kWallMode = 1;
// velm_random_below(-30): a turn of -29 to 30 degrees off a wall.
constexpr std::int32_t kWallTurnDraw = -30;

struct Fields : RollingFields {
    explicit Fields(const EnemyKind& k)
        : RollingFields(k),
          height_lost(k.work.value_float[6]),
          angle_to_player(k.work.value_float[7]),
          saved_vertical(k.work.value_float[8]) {}
    GuestField<float> height_lost;
    GuestField<float> angle_to_player;
    GuestField<float> saved_vertical;
};

void roll_step(const EnemyKind& k, const Fields& f) {
    switch (f.step) {
        case kRollerDropping:
            drop_and_bounce(k, f, kChaserBounceFactor);
            break;
        case kRollerTurning:
            turn_to_roll(k, f, f.angle_to_player);
            break;
        case kRollerRoll:
            if (k.work.speed < kTopRollSpeed) {
                k.work.speed = k.equation(site::kChaserSpeedUpSite, k.work.speed + 1.0f);
            }
            if (!k.player_within(kChaseRadius)) {
                f.step = kRollerStopping;
            }
            break;
        case kRollerStopping:
            k.work.speed = k.equation(site::kChaserSlowDownSite, k.work.speed - 1.0f);
            if (k.work.speed <= 0.0f) {
                k.enter(kRollerWaiting);
            }
            break;
        default:
            break;
    }
}

// After the step: turned away from a touch or a wall, rolled along its heading, and on the ground
// sped up downhill and slowed uphill.
void roll_tail(const EnemyKind& k, const Fields& f) {
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
    }
    f.saved_vertical = k.work.velocity_y;
    k.work.velocity_y = 0.0f;
    k.set_velocity_from_heading();
    if (k.move_blocked(kWallMode, kWallRadius, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        k.work.heading = k.wrap(k.work.heading, static_cast<float>(k.random_below(kWallTurnDraw)));
    }
    k.work.velocity_y = f.saved_vertical;
    k.object.rotation_y = k.equation(site::kChaserYawSite, k.work.heading);
    k.object.rotation_x = k.equation(site::kChaserRollSite, k.wrap(k.object.rotation_x, k.work.speed));
    if (f.step == kRollerDropping) {
        return;
    }
    f.height_lost = k.object.y;
    f.height_lost = f.height_lost - ride_above_ground(k);
    k.work.speed = static_cast<float>(static_cast<double>(k.work.speed) +
                                      static_cast<double>(f.height_lost) * k.constant(kChaserSlopeFactor));
    if (k.work.speed > kTopSlopeSpeed) {
        k.work.speed = kTopSlopeSpeed;
    }
}

}  // namespace rolling_chaser

void velm_s41_kind274_state1(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    rest_above_ground(k);
    if (k.player_within(rolling_chaser::kWakeRadius)) {
        k.enter(kRollerRolling);
    }
}

void velm_s41_kind274_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace rolling_chaser;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.bounces = 0;
        f.bumped = 0;
        f.step = 0;
        f.saved_vertical = 0.0f;
        f.angle_to_player = 0.0f;
        f.height_lost = 0.0f;
        k.work.value_float[5] = 0.0f;
        f.drop = 0.0f;
        start_rolling(k, f, kChaserDropFactor, k.player_within(kChaseRadius));
    }
    roll_step(k, f);
    roll_tail(k, f);
}

void velm_s41_kind274_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s41_kind274_behaviour, kRomAddress, velm_s41_kind274_behaviour)) {
        return;
    }
    run_state_routine(k, {{kRollerWaiting, velm_s41_kind274_state1}, {kRollerRolling, velm_s41_kind274_state2}});
}
