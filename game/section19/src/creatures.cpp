// Section 19's creatures, kinds 66 and 67.
#include "game/section19/creatures.h"

#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section19/addresses.h"
#include "game/section19/hook_sites.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section19;
using game::stage_overlays::StageObject;

namespace {

// Work: the phase within a state (+0x34), a halfword cleared by kind 66's states 2-4 (+0x36), the
// part's scale while defeated (+0x58) and kind 66's home heading (+0x78).
constexpr std::uint32_t kPhase = 0;
constexpr std::uint32_t kCleared = 1;
constexpr std::uint32_t kHomeHeading = 12;

constexpr float kGuardTurnStep = 10.0f;
constexpr float kChargeReach = 600.0f;
constexpr float kChargeTurnStep = 20.0f;
constexpr float kChargeSpeed = 20.0f;
constexpr float kFacingFrom = 340.0f;
constexpr float kFacingTo = 20.0f;
constexpr float kBrakeReach = 300.0f;
constexpr float kBrakeStep = 2.0f;
constexpr float kBrakeTurnStep = 10.0f;
constexpr float kHomeTurnStep = 20.0f;
constexpr float kHomeSpeed = 15.0f;
constexpr float kWatchReach = 300.0f;
constexpr float kWatchTurnStep = 10.0f;
constexpr float kRiseSpeed = 30.0f;
constexpr float kStretchTarget = 3.0f;
constexpr std::uint32_t kBlockedMode = 1;
constexpr float kBlockedAhead = 100.0f;

// Kind 66's part-0 animations: standing, walking, running and braking; kind 67's: standing and its
// one-shot.
constexpr std::uint32_t kStandAnimation = 0;
constexpr std::uint32_t kWalkAnimation = 1;
constexpr std::uint32_t kRunAnimation = 2;
constexpr std::uint32_t kBrakeAnimation = 3;
constexpr std::uint32_t kWatchAnimation = 1;

// What tells the two kinds' defeats apart.
struct Defeat {
    std::uint32_t shrink_step;
    std::uint32_t stretch_step;
    std::uint32_t stretch_x_site;
    std::uint32_t stretch_z_site;
    std::uint32_t stretch_y_site;
    std::uint32_t shrink_site;
    bool stops_flat;
};
constexpr Defeat kGuardDefeat{kGuardShrinkStep,
                              kGuardStretchStep,
                              site::kGuardStretchXSite,
                              site::kGuardStretchZSite,
                              site::kGuardStretchYSite,
                              site::kGuardShrinkSite,
                              true};
constexpr Defeat kWatcherDefeat{kWatcherShrinkStep,
                                kWatcherStretchStep,
                                site::kWatcherStretchXSite,
                                site::kWatcherStretchZSite,
                                site::kWatcherStretchYSite,
                                site::kWatcherShrinkSite,
                                false};

// The float registers the defeat's stores come from.
constexpr unsigned kStretchXRegister = 4;
constexpr unsigned kStretchYRegister = 2;

std::int32_t turn_direction(const StageObject& k, float from, float to, float tolerance) {
    return k.call()
        .f12(from)
        .f14(to)
        .arg_float_bits(tolerance)
        .call_at(game::section03::fn::velm_angle_turn_direction)
        .s_v0();
}

float heading_to(const StageObject& k, float dx, float dz) {
    return k.call().f12(dx).f14(dz).call_at(game::section00::fn::velm_atan2_deg360).f0();
}

void start_hold(const StageObject& k, std::uint32_t animation) {
    k.start_animation(k.object.address(), animation);
    k.hold_animation();
}

// The creatures exist only while flag 98 is clear and flag 123 set; each starts the sprite scripts
// of its part slots 2 and 3.
std::uint32_t make_creature(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list,
                            const std::uint32_t (&scripts)[2]) {
    const StageObject k{rdram, ctx};
    if (k.flag_set(kCreaturesGoneFlag) || !k.flag_set(kCreaturesFlag)) {
        return 0;
    }
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, list, false);
    if (created != 0) {
        k.start_sprite_anim(created, 2, scripts[0]);
        k.start_sprite_anim(created, 3, scripts[1]);
    }
    return created;
}

// Shot down: up at 30 units a tick while the part shrinks by K1 a tick and the body stretches
// toward scale y 3.0; removed once the part's scale is K1 or less. With flag 98 set it starts at 0
// and goes at once.
void defeated(const StageObject& k, const Defeat& d) {
    if (k.first_run()) {
        k.work.velocity_y = kRiseSpeed;
        if (d.stops_flat) {
            k.work.velocity_x = 0.0f;
            k.work.velocity_z = 0.0f;
        }
        k.work.target_scale = k.flag_set(kCreaturesGoneFlag) ? 0.0f : 1.0f;
    }
    const double k1 = k.constant(d.shrink_step);
    if (!(static_cast<double>(k.work.target_scale) > k1)) {
        k.destroy();
        return;
    }
    const double k2 = k.constant(d.stretch_step);
    const float x = k.object.scale_x;
    const auto stretched = static_cast<float>(static_cast<double>(x) + k2 * (k2 - static_cast<double>(x)));
    k.object.scale_x = k.equation_in(d.stretch_x_site, kStretchXRegister, stretched);
    k.object.scale_z = k.equation_in(d.stretch_z_site, kStretchXRegister, stretched);
    const float y = k.object.scale_y;
    const auto tall = static_cast<float>(static_cast<double>(y) + static_cast<double>(kStretchTarget - y) * k1);
    k.object.scale_y = k.equation_in(d.stretch_y_site, kStretchYRegister, tall);
    k.work.target_scale = k.equation(d.shrink_site, static_cast<float>(static_cast<double>(k.work.target_scale) - k1));
    k.set_scale(k.work.target_scale);
}

// Every state but the defeat stands on the ground under the next position. The test takes the
// state the dispatch ran: a defeat's last tick has released the object by then.
void stand_unless_defeated(const StageObject& k, std::int32_t dispatched) {
    if (dispatched != game::stage_overlays::kStateDefeated) {
        k.object.y = k.ground_height();
    }
}

// Kind 66's dispatch: its table (cartridge data) stands behind the range 1-10; states 5-9 name no
// routine.
constexpr game::stage_overlays::JumpTable kGuardStates{"velm_s19_penguin_8023E7D0",
                                                       fn::velm_s19_penguin_8023E7D0,
                                                       kGuardStateTable,
                                                       kGuardStateEntries,
                                                       kRamAddress,
                                                       kCodeEnd};

}  // namespace

void velm_s19_8023DF8C(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = make_creature(rdram, ctx, kGuardList, kGuardScripts);
    if (created != 0) {
        const StageObject k{rdram, ctx};
        const std::int16_t yaw =
            game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter[0];
        game::section03::velm_object_work{k.mem(), game::section00::velm_object_record{k.mem(), created}.work}
            .value_float[kHomeHeading] = static_cast<float>(yaw);
    }
}

// Guarding: it turns toward its home heading by 10 degrees a tick, stopping within 10 of it, until
// the player comes within 600 units horizontally.
void velm_s19_8023E0F0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        k.start_animation(k.object.address(), kStandAnimation);
    }
    const std::int32_t d = turn_direction(k, k.work.heading, k.work.value_float[kHomeHeading], kGuardTurnStep);
    k.work.heading = k.equation(site::kGuardTurnSite, k.wrap(k.work.heading, static_cast<float>(d) * kGuardTurnStep));
    k.object.rotation_y = k.work.heading;
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (k.player_within_flat(kChargeReach)) {
        k.enter(kCharging);
    }
}

// Charging: it turns toward the player by 20 degrees a tick and runs once it faces the player
// within 20 degrees; it brakes near the player or when its way is blocked.
void velm_s19_8023E1E4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[kCleared] = 0;
        k.work.counter[kPhase] = 0;
        k.work.speed = 0.0f;
    }
    k.work.heading = k.turn_toward_player(kChargeTurnStep);
    if (k.work.counter[kPhase] != 0) {
        if (k.player_within(kBrakeReach)) {
            k.enter(kBraking);
        }
    } else {
        const float off = k.wrap(k.work.heading, -k.angle_to_player());
        if (off >= kFacingFrom || off <= kFacingTo) {
            k.work.speed = kChargeSpeed;
            k.start_animation(k.object.address(), kRunAnimation);
            k.work.counter[kPhase] = 1;
        }
    }
    k.set_velocity_from_heading();
    if (k.move_blocked(kBlockedMode, kBlockedAhead, {0.0f, 0.0f, 0.0f})) {
        k.enter(kBraking);
    }
    k.object.rotation_y = k.work.heading;
}

// Braking: from 20 units a tick down by 2 to 2 over its one-shot animation, still turning toward
// the player; at the animation's end it brakes again, or walks home once the player is 300 away.
void velm_s19_8023E394(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[kCleared] = 0;
        k.work.counter[kPhase] = 0;
        k.work.speed = kChargeSpeed;
        start_hold(k, kBrakeAnimation);
    }
    if (k.work.speed > kBrakeStep) {
        k.work.speed = k.equation(site::kBrakeSpeedSite, k.work.speed - kBrakeStep);
    }
    k.work.heading = k.turn_toward_player(kBrakeTurnStep);
    if (k.animation_ended()) {
        k.work.first_call = 0;
        if (!k.player_within(kBrakeReach)) {
            k.object.state = kWalkingHome;
        }
    }
    k.set_velocity_from_heading();
    (void)k.move_blocked(kBlockedMode, kBlockedAhead, {0.0f, 0.0f, 0.0f});
}

// Walking home: it turns toward its creation point by 20 degrees a tick, then walks straight at 15
// units a tick and stops within one step of it, where it stands.
void velm_s19_8023E4C8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[kCleared] = 0;
        k.work.counter[kPhase] = 0;
        k.work.speed = 0.0f;
    }
    const float dx = static_cast<float>(k.work.home_x.get()) - k.object.x;
    const float dz = static_cast<float>(k.work.home_z.get()) - k.object.z;
    if (k.work.counter[kPhase] != 0) {
        if (dx * dx + dz * dz <= k.work.speed * k.work.speed) {
            k.enter(kGuarding);
            k.work.speed = 0.0f;
        }
    } else {
        const float home = heading_to(k, dx, dz);
        const std::int32_t d = turn_direction(k, k.work.heading, home, kHomeTurnStep);
        k.work.heading = k.equation(site::kHomeTurnSite, k.wrap(k.work.heading, static_cast<float>(d) * kHomeTurnStep));
        if (d == 0) {
            k.work.heading = heading_to(k, dx, dz);
            k.work.speed = kHomeSpeed;
            k.start_animation(k.object.address(), kWalkAnimation);
            k.work.counter[kPhase] = 1;
        }
    }
    k.object.rotation_y = k.work.heading;
    k.set_velocity_from_heading();
}

void velm_s19_8023E68C(std::uint8_t* rdram, guest_context* ctx) { defeated(StageObject{rdram, ctx}, kGuardDefeat); }

void velm_s19_penguin_8023E7D0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s19_penguin_8023E7D0, kRomAddress, velm_s19_penguin_8023E7D0)) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (game::stage_overlays::jump_table_has_case(k.mem(), kGuardStates,
                                                  static_cast<std::int32_t>(static_cast<std::uint32_t>(state) - 1u))) {
        switch (state) {
            case kGuarding:
                k.call().call(velm_s19_8023E0F0);
                break;
            case kCharging:
                k.call().call(velm_s19_8023E1E4);
                break;
            case kBraking:
                k.call().call(velm_s19_8023E394);
                break;
            case kWalkingHome:
                k.call().call(velm_s19_8023E4C8);
                break;
            case game::stage_overlays::kStateDefeated:
                k.call().call(velm_s19_8023E68C);
                break;
            default:
                break;
        }
    }
    stand_unless_defeated(k, state);
}

void velm_s19_8023E8B0(std::uint8_t* rdram, guest_context* ctx) {
    make_creature(rdram, ctx, kWatcherList, kWatcherScripts);
}

// Watching: it faces the player, turning 10 degrees a tick, and plays its one-shot animation each
// time the player comes within 300 units horizontally after the last one ended.
void velm_s19_8023E9F8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[kPhase] = 0;
        k.start_animation(k.object.address(), kStandAnimation);
    }
    k.work.heading = k.turn_toward_player(kWatchTurnStep);
    k.object.rotation_y = k.work.heading;
    if (k.work.counter[kPhase] != 0) {
        if (k.animation_ended()) {
            k.work.first_call = 0;
        }
    } else if (k.player_within_flat(kWatchReach)) {
        start_hold(k, kWatchAnimation);
        k.work.counter[kPhase] = 1;
    }
}

void velm_s19_8023EADC(std::uint8_t* rdram, guest_context* ctx) { defeated(StageObject{rdram, ctx}, kWatcherDefeat); }

void velm_s19_8023EC14(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s19_8023EC14, kRomAddress, velm_s19_8023EC14)) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (state == game::stage_overlays::kStateFirst) {
        k.call().call(velm_s19_8023E9F8);
    } else if (state == game::stage_overlays::kStateDefeated) {
        k.call().call(velm_s19_8023EADC);
    }
    stand_unless_defeated(k, state);
}
