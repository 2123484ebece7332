// Kinds 366 and 368, the hovering and leaping creatures: one family of wander, chase, shoot and down
// states with each kind's constants and sites.
#include "game/section16/hovering_creatures.h"

#include "game/section00/object_parts.h"
#include "game/section03/effect_creators.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section16/addresses.h"
#include "game/section16/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::section16;
using namespace game::stage_overlays;

namespace hovering_creatures {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kTopWanderSpeed = 20.0f;
constexpr std::int16_t kWanderRun = 30;
constexpr std::int32_t kWanderTurnSpread = 20;
constexpr std::int16_t kWanderTurnBase = 5;
constexpr float kWanderTurn = 5.0f;
constexpr float kRecoilSpeed = 10.0f;
constexpr std::uint32_t kBlockMode = 1;
constexpr float kBlockDistance = 120.0f;
constexpr float kChaseTurn = 5.0f;
constexpr float kReaimTurn = 10.0f;
constexpr std::int16_t kReaimFrames = 6;
constexpr float kTopChaseSpeed = 20.0f;
constexpr float kShootRadius = 600.0f;
constexpr float kShootTurn = 10.0f;
constexpr std::int16_t kShotReady = 71;
constexpr std::int16_t kShotCounterOnEntry = 70;
constexpr float kFacingWithin = 30.0f;
// The shot leaves 140 ahead of the creature's centre.
constexpr FramePoint kMuzzle{0.0f, 0.0f, 140.0f};
constexpr float kDownTurn = 90.0f;
constexpr FramePoint kFirstEffect{60.0f, 0.0f, 50.0f};
constexpr FramePoint kSecondEffect{-100.0f, 50.0f, 20.0f};
constexpr float kEffectScale = 2.0f;
constexpr std::uint32_t kEffectSound = 210;
constexpr double kTiltTarget = 60.0;
constexpr float kTiltedOver = 20.0f;
constexpr std::int16_t kTurnFrames = 4;
constexpr float kHoverHeight = 65.0f;
constexpr float kLeapRadius = 1000.0f;
constexpr float kLeapSpeed = 50.0f;
constexpr float kLeapGravity = 5.0f;
constexpr float kPitchTurn = 5.0f;
constexpr float kClimbFactor = 10.0f;
constexpr float kProbeBelow = -100.0f;
constexpr float kAboveSurface = 100.0f;

// What tells the two kinds apart: their states, radii, shot speed, down factors and sites.
struct Family {
    std::int32_t wander;
    std::int32_t chase;
    std::int32_t shoot;
    // The state a chase that lost the player goes back to.
    std::int32_t wander_from_chase;
    float wake_radius;
    float lose_radius;
    float shot_speed;
    std::uint32_t tilt_factor;
    std::uint32_t yaw_factor;
    std::uint32_t wander_turn, wander_speed_up, wander_recoil, wander_yaw;
    std::uint32_t chase_heading, chase_speed_up, chase_recoil, chase_reaim, chase_yaw;
    std::uint32_t shoot_heading, shoot_brake, shoot_recoil, shoot_yaw;
    std::uint32_t down_tilt_x, down_tilt_z, down_yaw;
    bool three_dimensions;
};

constexpr Family kHoverer{1,
                          2,
                          3,
                          1,
                          800.0f,
                          1000.0f,
                          15.0f,
                          kKind366TiltFactor,
                          kKind366YawFactor,
                          site::kHoverWanderTurnSite,
                          site::kHoverWanderSpeedUpSite,
                          site::kHoverWanderRecoilSite,
                          site::kHoverWanderYawSite,
                          site::kHoverChaseHeadingSite,
                          site::kHoverChaseSpeedUpSite,
                          site::kHoverChaseRecoilSite,
                          site::kHoverChaseReaimSite,
                          site::kHoverChaseYawSite,
                          site::kHoverShootHeadingSite,
                          site::kHoverShootBrakeSite,
                          site::kHoverShootRecoilSite,
                          site::kHoverShootYawSite,
                          site::kHoverDownTiltXSite,
                          site::kHoverDownTiltZSite,
                          site::kHoverDownYawSite,
                          false};
constexpr Family kLeaper{2,
                         3,
                         4,
                         1,
                         1000.0f,
                         1200.0f,
                         20.0f,
                         kKind368TiltFactor,
                         kKind368YawFactor,
                         site::kLeaperWanderTurnSite,
                         site::kLeaperWanderSpeedUpSite,
                         site::kLeaperWanderRecoilSite,
                         site::kLeaperWanderYawSite,
                         site::kLeaperChaseHeadingSite,
                         site::kLeaperChaseSpeedUpSite,
                         site::kLeaperChaseRecoilSite,
                         site::kLeaperChaseReaimSite,
                         site::kLeaperChaseYawSite,
                         site::kLeaperShootHeadingSite,
                         site::kLeaperShootBrakeSite,
                         site::kLeaperShootRecoilSite,
                         site::kLeaperShootYawSite,
                         site::kLeaperDownTiltXSite,
                         site::kLeaperDownTiltZSite,
                         site::kLeaperDownYawSite,
                         true};

constexpr JumpTable kLeaperStates{
    "velm_s16_lake_8022FDB8", kKind368StateJump, kKind368StateTable, 10, kRamAddress, kCodeEnd};

struct Fields {
    explicit Fields(const EnemyKind& k)
        : phase(k.work.counter[0]),
          recoiling(k.work.counter[1]),
          turn_end(k.work.counter[2]),
          turn_way(k.work.counter[3]),
          angle(k.work.value_float[4]) {}
    // The wander's frame counter; the chase's, shoot's and down state's phase (+0x34).
    GuestField<std::int16_t> phase;
    // The recoil flag; the down state's frame counter (+0x36).
    GuestField<std::int16_t> recoiling;
    // The end of the wander's turn; the re-aim's frame counter (+0x38).
    GuestField<std::int16_t> turn_end;
    GuestField<std::int16_t> turn_way;
    // The shoot state's last angle to the player; the down state's yaw to turn to (+0x58).
    GuestField<float> angle;
};

void recoil(const EnemyKind& k, const Fields& f, float heading, bool with_speed) {
    k.work.heading = heading;
    f.recoiling = 1;
    if (with_speed) {
        k.work.speed = kRecoilSpeed;
    }
}

bool blocked(const EnemyKind& k) { return k.move_blocked(kBlockMode, kBlockDistance, {0.0f, 0.0f, 0.0f}); }

float turn_pitch_toward_player(const EnemyKind& k, float step) {
    return k.call()
        .arg(k.object.address())
        .arg_float_bits(step)
        .call_at(fn3::velm_object_turn_pitch_toward_player)
        .f0();
}

// Effect A at `local` in the creature's frame, with the down state's scale and sound.
void down_effect(const EnemyKind& k, FramePoint local) {
    const FramePoint at = k.point_in_frame(k.object.rotation_y, {k.object.x, k.object.y, k.object.z}, local);
    k.call()
        .f12(at.x)
        .f14(at.y)
        .arg_float_bits(at.z)
        .arg_float_bits(kEffectScale)
        .arg(kEffectSound)
        .call_at(fn3::velm_effect_spawn);
}

// A speed that runs down by 1 a frame, handed to the hook on whichever branch stores it.
void slow_down(const EnemyKind& k, std::uint32_t site) { k.work.speed = k.equation(site, k.work.speed - 1.0f); }

void wander(const EnemyKind& k, const Family& family) {
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        k.work.pitch = 0.0f;
        f.phase = 0;
        f.recoiling = 0;
        f.turn_end = 0;
        f.turn_way = 0;
        if (family.three_dimensions) {
            k.work.heading = k.object.rotation_y;
        }
    }
    if (f.recoiling != 0) {
        slow_down(k, family.wander_recoil);
        if (k.work.speed <= 0.0f) {
            k.work.speed = kRecoilSpeed;
            k.work.heading = k.object.rotation_y;
            f.recoiling = 0;
        }
    } else {
        f.phase = static_cast<std::int16_t>(f.phase + 1);
        const std::int16_t t = f.phase;
        if (t < kWanderRun) {
            if (k.work.speed < kTopWanderSpeed) {
                k.work.speed = k.equation(family.wander_speed_up, k.work.speed + 1.0f);
            }
        } else {
            if (t == kWanderRun) {
                f.turn_end = static_cast<std::int16_t>(t + k.random_below(kWanderTurnSpread) + kWanderTurnBase);
                f.turn_way = static_cast<std::int16_t>(k.random_below(2));
                k.work.speed = 0.0f;
            }
            k.work.heading =
                k.equation(family.wander_turn, k.wrap(k.work.heading, f.turn_way != 0 ? kWanderTurn : -kWanderTurn));
            if (f.phase >= f.turn_end) {
                k.work.speed = kRecoilSpeed;
                f.phase = 0;
            }
        }
    }
    if (k.has_contact()) {
        recoil(k, f, k.contact_angle_reversed(), true);
    }
    k.set_velocity_from_heading();
    k.set_vertical_velocity_from_pitch();
    if (blocked(k)) {
        recoil(k, f, k.bounce_heading(), true);
    }
    if (f.recoiling == 0) {
        k.object.rotation_y = k.equation(family.wander_yaw, k.work.heading);
    }
    if (k.player_within(family.wake_radius)) {
        k.enter(family.chase);
    }
}

// Kind 368 stops climbing as it leaves its chase.
void leave_chase(const EnemyKind& k, const Family& family, std::int32_t state) {
    k.enter(state);
    if (family.three_dimensions) {
        k.work.vertical_speed = 0.0f;
    }
}

// Kind 368 chases in three dimensions: its pitch turns toward the player every frame.
void chase(const EnemyKind& k, const Family& family) {
    const Fields f{k};
    if (k.first_run()) {
        f.phase = 0;
        f.recoiling = 0;
        f.turn_end = 0;
        f.angle = 0.0f;
        k.work.heading = k.object.rotation_y;
        if (family.three_dimensions) {
            k.work.vertical_speed = kClimbFactor;
        }
    }
    const float pitch = family.three_dimensions ? turn_pitch_toward_player(k, kPitchTurn) : 0.0f;
    if (family.three_dimensions) {
        k.work.pitch = k.equation(site::kLeaperChasePitchSite, pitch);
    }
    if (f.phase == 0) {
        if (f.recoiling == 0) {
            k.work.heading = k.equation(family.chase_heading, k.turn_toward_player(kChaseTurn));
            if (k.player_within(kShootRadius)) {
                leave_chase(k, family, family.shoot);
            }
            if (!k.player_within(family.lose_radius)) {
                leave_chase(k, family, family.wander_from_chase);
            }
            if (k.work.speed < kTopChaseSpeed) {
                k.work.speed = k.equation(family.chase_speed_up, k.work.speed + 2.0f);
            }
        } else {
            slow_down(k, family.chase_recoil);
            if (k.work.speed <= 0.0f) {
                f.phase = 1;
                f.turn_end = 0;
                f.recoiling = 0;
                k.work.heading = k.object.rotation_y;
            }
        }
    }
    if (f.phase == 1) {
        k.work.heading = k.equation(family.chase_reaim, k.turn_toward_player(kReaimTurn));
        f.turn_end = static_cast<std::int16_t>(f.turn_end + 1);
        if (f.turn_end > kReaimFrames) {
            f.turn_end = 0;
            f.phase = 0;
        }
    }
    if (k.has_contact()) {
        recoil(k, f, k.contact_angle_reversed(), false);
        if (family.three_dimensions) {
            k.work.pitch = k.wrap(k.work.pitch, 180.0f);
        }
    }
    if (family.three_dimensions) {
        k.set_vertical_velocity_from_pitch();
    }
    k.set_velocity_from_heading();
    if (blocked(k)) {
        recoil(k, f, k.bounce_heading(), false);
    }
    if (family.three_dimensions) {
        const float home = static_cast<float>(k.work.home_y);
        if (k.object.y < home) {
            k.object.y = home;
        }
        const EnemyKind::FloorProbe below = k.probe_floor(kProbeBelow);
        if (below.result == 1) {
            k.object.y = below.second + kAboveSurface;
        }
    }
    if (f.recoiling == 0) {
        k.object.rotation_y = k.equation(family.chase_yaw, k.work.heading);
    }
}

// The shot 140 ahead at the creature's yaw, given its speed and joined to the creature's group.
void fire(const EnemyKind& k, const Family& family) {
    const float yaw = k.object.rotation_y;
    const FramePoint muzzle = k.point_in_frame(yaw, {k.object.x, k.object.y, k.object.z}, kMuzzle);
    const std::uint32_t shot = k.create_group(kCreatureShotList, muzzle, yaw);
    if (shot == 0) {
        return;
    }
    game::section03::velm_object_work{k.mem(), velm_object_record{k.mem(), shot}.work}.speed = family.shot_speed;
    k.turn_axes(shot);
    k.call().arg(k.object.address()).arg(shot).call_at(fn3::velm_object_group_join);
}

// The first shot on the state's second frame, then 72 frames apart at the earliest, only while the
// creature faces within 30 degrees of the player.
void shoot(const EnemyKind& k, const Family& family) {
    const Fields f{k};
    if (k.first_run()) {
        f.phase = kShotCounterOnEntry;
        f.recoiling = 0;
        f.angle = 0.0f;
    }
    if (f.recoiling == 0) {
        k.work.heading = k.equation(family.shoot_heading, k.turn_toward_player(kShootTurn));
        if (!k.player_within(kShootRadius)) {
            k.enter(family.chase);
        } else {
            if (k.work.speed > 0.0f) {
                k.work.speed = k.equation(family.shoot_brake, k.work.speed - 2.0f);
            } else {
                k.work.speed = 0.0f;
            }
            if (f.phase < kShotReady) {
                f.phase = static_cast<std::int16_t>(f.phase + 1);
            } else {
                const float d = k.wrap(k.work.heading, -k.angle_to_player());
                f.angle = d;
                if (d <= kFacingWithin || d >= 360.0f - kFacingWithin) {
                    f.phase = 0;
                    fire(k, family);
                }
            }
        }
    } else {
        slow_down(k, family.shoot_recoil);
        if (k.work.speed <= 0.0f) {
            k.work.heading = k.object.rotation_y;
            f.recoiling = 0;
        }
    }
    if (k.has_contact()) {
        recoil(k, f, k.contact_angle_reversed(), true);
    }
    k.set_velocity_from_heading();
    if (blocked(k)) {
        recoil(k, f, k.bounce_heading(), true);
    }
    if (f.recoiling == 0) {
        k.object.rotation_y = k.equation(family.shoot_yaw, k.work.heading);
    }
}

// Tilted over toward 60 by the kind's factor, turned a quarter, then destroyed with its drop.
void go_down(const EnemyKind& k, const Family& family) {
    const Fields f{k};
    if (k.first_run()) {
        f.recoiling = 0;
        f.phase = 0;
        f.angle = k.wrap(k.object.rotation_y, kDownTurn);
        down_effect(k, kFirstEffect);
        k.work.velocity_x = 0.0f;
        k.work.velocity_y = 0.0f;
        k.work.velocity_z = 0.0f;
    }
    switch (f.phase) {
        case 0: {
            const double a = k.constant(family.tilt_factor);
            const double x = k.object.rotation_x;
            k.object.rotation_x = k.equation(family.down_tilt_x, static_cast<float>(x + (kTiltTarget - x) * a));
            const double z = k.object.rotation_z;
            const auto tilted_z = static_cast<float>(z + (kTiltTarget - z) * a);
            if (k.object.rotation_x >= kTiltedOver) {
                k.object.rotation_z = k.equation(family.down_tilt_z, tilted_z);
                down_effect(k, kSecondEffect);
                f.phase = 1;
            } else {
                k.object.rotation_z = k.equation(family.down_tilt_z, tilted_z);
            }
            break;
        }
        case 1: {
            const double yaw = k.object.rotation_y;
            k.object.rotation_y = k.equation(
                family.down_yaw,
                static_cast<float>(yaw + (static_cast<double>(f.angle) - yaw) * k.constant(family.yaw_factor)));
            f.recoiling = static_cast<std::int16_t>(f.recoiling + 1);
            if (f.recoiling > kTurnFrames) {
                f.phase = 2;
            }
            break;
        }
        case 2:
            k.destroy();
            break;
        default:
            break;
    }
}

}  // namespace hovering_creatures

void velm_s16_kind366_state1(std::uint8_t* rdram, guest_context* ctx) {
    hovering_creatures::wander(EnemyKind{rdram, ctx}, hovering_creatures::kHoverer);
}

void velm_s16_kind366_state2(std::uint8_t* rdram, guest_context* ctx) {
    hovering_creatures::chase(EnemyKind{rdram, ctx}, hovering_creatures::kHoverer);
}

void velm_s16_kind366_state3(std::uint8_t* rdram, guest_context* ctx) {
    hovering_creatures::shoot(EnemyKind{rdram, ctx}, hovering_creatures::kHoverer);
}

void velm_s16_kind366_state10(std::uint8_t* rdram, guest_context* ctx) {
    hovering_creatures::go_down(EnemyKind{rdram, ctx}, hovering_creatures::kHoverer);
}

// Every state but the down state hovers 65 above the surface under it.
void velm_s16_kind366_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s16_kind366_behaviour, kRomAddress, velm_s16_kind366_behaviour)) {
        return;
    }
    if (k.object.state == kStateDefeated) {
        k.call().call(velm_s16_kind366_state10);
        return;
    }
    run_state_routine(k, {{1, velm_s16_kind366_state1}, {2, velm_s16_kind366_state2}, {3, velm_s16_kind366_state3}});
    k.object.y = k.ground_height() + hovering_creatures::kHoverHeight;
}

// Waiting until the player is within 1000, then the leap: up at 50 against a gravity of 5, and the
// chase once it no longer rises.
void velm_s16_kind368_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hovering_creatures;
    const EnemyKind k{rdram, ctx};
    if (k.work.first_call == 0) {
        if (k.player_within(kLeapRadius)) {
            k.start_held_animation(0);
            set_vertical_motion(k, kLeapSpeed, kLeapGravity);
            k.work.first_call = 1;
        }
        return;
    }
    k.call()
        .arg(k.object.address())
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .call_at(fn3::velm_object_fall_and_land);
    if (k.work.velocity_y <= 0.0f) {
        k.enter(kLeaper.chase);
    }
}

void velm_s16_kind368_state2(std::uint8_t* rdram, guest_context* ctx) {
    hovering_creatures::wander(EnemyKind{rdram, ctx}, hovering_creatures::kLeaper);
}

void velm_s16_kind368_state3(std::uint8_t* rdram, guest_context* ctx) {
    hovering_creatures::chase(EnemyKind{rdram, ctx}, hovering_creatures::kLeaper);
}

void velm_s16_kind368_state4(std::uint8_t* rdram, guest_context* ctx) {
    hovering_creatures::shoot(EnemyKind{rdram, ctx}, hovering_creatures::kLeaper);
}

void velm_s16_kind368_state10(std::uint8_t* rdram, guest_context* ctx) {
    hovering_creatures::go_down(EnemyKind{rdram, ctx}, hovering_creatures::kLeaper);
}

void velm_s16_lake_8022FDB8(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s16_lake_8022FDB8, kRomAddress, velm_s16_lake_8022FDB8)) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (!jump_table_has_case(k.mem(), hovering_creatures::kLeaperStates,
                             static_cast<std::int32_t>(static_cast<std::uint32_t>(state) - 1u))) {
        return;
    }
    run_state_routine(k, {{1, velm_s16_kind368_state1},
                          {2, velm_s16_kind368_state2},
                          {3, velm_s16_kind368_state3},
                          {4, velm_s16_kind368_state4},
                          {kStateDefeated, velm_s16_kind368_state10}});
}
