// Kinds 275 and 276, the rolling shooter and its shot.
#include "game/section41/rolling_shooter.h"

#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section41/addresses.h"
#include "game/section41/hook_sites.h"
#include "game/section41/rolling_chaser.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "rolling_steps.h"

using namespace game::section41;
using namespace game::stage_overlays;

namespace rolling_shooter {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kWakeRadius = 1000.0f;
constexpr float kChaseRadius = 1500.0f;
constexpr float kShootRadius = 400.0f;
constexpr float kAimAgainRadius = 600.0f;
constexpr float kTopRollSpeed = 20.0f;
constexpr float kBumpedSpeed = 10.0f;
constexpr float kRollTurn = 7.0f;
constexpr float kWallRadius = 100.0f;
constexpr std::uint32_t kWallMode = 1;
constexpr float kUprightFrames = 7.0f;
constexpr float kAimTurn = 10.0f;
constexpr float kAimed = 10.0f;
constexpr float kFiringTurn = 3.0f;
constexpr float kRecoilRollStep = -10.0f;
constexpr float kRecoilSpeed = 12.0f;
constexpr float kRecoilEnd = 10.0f;
constexpr std::uint32_t kVolleySound = 0xF0;
constexpr std::int32_t kVolleyShots = 3;
constexpr float kFanAngle = 30.0f;
// Where each shot of the volley leaves, in the shooter's own frame: 50 ahead, 40 below its centre.
constexpr FramePoint kMuzzle{0.0f, -40.0f, 50.0f};
constexpr float kSpinTurn = 15.0f;
constexpr std::int16_t kSpinUpFrames = 20;
constexpr float kChargeStart = 20.0f;
constexpr float kChargeTop = 40.0f;
constexpr float kChargeStep = 5.0f;
constexpr float kStruckSpeed = 10.0f;
constexpr float kHopSpeed = 40.0f;
constexpr float kHopGravity = 4.0f;
constexpr float kSecondHopSpeed = 10.0f;
constexpr float kSecondHopGravity = 2.0f;
constexpr float kRideHeight = 110.0f;
constexpr std::int16_t kDownFrames = 19;
// The shot's flight: its speed, its pitch limits and its end tests.
constexpr float kShotSpeed = 30.0f;
constexpr float kShotPitchUp = 20.0f;
constexpr float kShotPitchDown = 340.0f;
constexpr std::uint32_t kShotWallMode = 3;
constexpr float kShotWallRadius = 20.0f;
constexpr float kShotGroundBelow = -20.0f;
// The animations of part 0: curled, uncurling, curling, down, the shot, and the turns either way.
enum ShooterAnimation : std::uint32_t {
    kCurled = 0,
    kUncurl = 1,
    kCurl = 2,
    kDown = 3,
    kShoot = 4,
    kTurnLeft = 5,
    kTurnRight = 6
};

constexpr JumpTable kStates{"velm_s41_remaining_8022F314",
                            game::section41::fn::velm_s41_remaining_8022F314,
                            kKind275StateTable,
                            10,
                            kRamAddress,
                            kCodeEnd};
constexpr JumpTable kAimSteps{"velm_s41_remaining_8022E6C0",
                              game::section41::fn::velm_s41_remaining_8022E6C0,
                              kKind275AimTable,
                              5,
                              kRamAddress,
                              kCodeEnd};

// The shooter's fields: each state keeps its own use of the kind's counters and floats.
struct Fields : RollingFields {
    explicit Fields(const EnemyKind& k)
        : RollingFields(k),
          fired(k.work.counter[2]),
          cleared(k.work.counter[3]),
          roll_step(k.work.value_float[4]),
          turn(k.work.value_float[5]),
          aim(k.work.value_float[6]) {}
    // Aiming: the volley is out (+0x38); the field the aim's entry clears (+0x3A).
    GuestField<std::int16_t> fired;
    GuestField<std::int16_t> cleared;
    // Aiming: the roll step per frame (+0x58); the heading before the turn, then the turn made
    // (+0x5C); the angle to the player (+0x60). Rolling: the angle to the player (+0x5C) and the
    // saved vertical velocity (+0x60). Charging: the saved vertical velocity (+0x58).
    GuestField<float> roll_step;
    GuestField<float> turn;
    GuestField<float> aim;
};

void set_guarded(const EnemyKind& k, bool guarded) {
    k.call().arg(k.object.address()).arg(guarded ? 1u : 0u).call_at(fn3::velm_object_work_set_byte_df);
}

void roll_step(const EnemyKind& k, const Fields& f) {
    switch (f.step) {
        case kRollerDropping:
            drop_and_bounce(k, f, kShooterBounceFactor);
            break;
        case kRollerTurning:
            turn_to_roll(k, f, f.turn);
            break;
        case kRollerRoll:
            if (f.bumped == 0) {
                if (k.work.speed < kTopRollSpeed) {
                    k.work.speed = k.equation(site::kShooterSpeedUpSite, k.work.speed + 1.0f);
                }
                k.work.heading = k.turn_toward_player(kRollTurn);
            } else if (k.work.speed > 0.0f) {
                k.work.speed = k.equation(site::kShooterBumpedSlowSite, k.work.speed - 1.0f);
            } else {
                f.bumped = 0;
                k.work.speed = kBumpedSpeed;
                k.work.heading = k.object.rotation_y;
            }
            if (k.player_within(kShootRadius)) {
                k.enter(kShooterAiming);
                k.work.speed = scaled_by(k, k.work.speed, kShooterStopFactor);
            }
            if (!k.player_within_flat(kChaseRadius)) {
                f.step = kRollerStopping;
            }
            break;
        case kRollerStopping:
            k.work.speed = k.equation(site::kShooterStopSite, k.work.speed - 1.0f);
            if (k.work.speed <= 0.0f) {
                k.enter(kShooterWaiting);
            }
            break;
        default:
            break;
    }
}

// After the rolling step: a bump rolls it backward; a touch or a wall turns it away, unless it has
// just stopped to shoot.
void roll_tail(const EnemyKind& k, const Fields& f) {
    if (f.bumped == 0) {
        k.object.rotation_y = k.equation(site::kShooterRollYawSite, k.work.heading);
        k.object.rotation_x = k.equation(site::kShooterRollSite, k.wrap(k.object.rotation_x, k.work.speed));
    } else {
        k.object.rotation_x = k.equation(site::kShooterRollSite, k.wrap(k.object.rotation_x, -k.work.speed));
    }
    if (k.has_contact()) {
        if (k.object.state != kShooterAiming) {
            k.work.heading = k.contact_angle_reversed();
        }
        f.bumped = 1;
    }
    f.aim = k.work.velocity_y;
    k.work.velocity_y = 0.0f;
    k.set_velocity_from_heading();
    if (k.move_blocked(kWallMode, kWallRadius, {0.0f, 0.0f, 0.0f})) {
        if (k.object.state != kShooterAiming) {
            k.work.heading = k.bounce_heading();
        }
        f.bumped = 1;
    }
    k.work.velocity_y = f.aim;
    if (f.step != kRollerDropping) {
        ride_above_ground(k);
    }
}

// The fan of three shots at the shooter's yaw and 30 degrees to either side; a shot whose child
// slot is taken is not fired.
void fire_volley(const EnemyKind& k) {
    play_slot0_sound(k, kVolleySound, 0);
    const float fan[kVolleyShots] = {0.0f, -kFanAngle, kFanAngle};
    for (std::int32_t i = 0; i < kVolleyShots; ++i) {
        if (k.work.child[static_cast<std::size_t>(i)] != game::section03::kNoSlot) {
            continue;
        }
        const float yaw = k.object.rotation_y;
        const FramePoint muzzle = k.point_in_frame(yaw, {k.object.x, k.object.y, k.object.z}, kMuzzle);
        const std::uint32_t shot = k.create_group(kShotList, muzzle, yaw);
        if (shot == 0) {
            continue;
        }
        k.call().arg(k.object.address()).arg(shot).call_at(fn3::velm_object_group_join);
        const velm_object_record s{k.mem(), shot};
        s.rotation_y = i == 0 ? k.object.rotation_y : k.wrap(k.object.rotation_y, fan[i]);
        k.turn_axes(shot);
    }
}

void aim_step(const EnemyKind& k, const Fields& f) {
    switch (f.step) {
        case kUncurling:
            if (k.animation_ended()) {
                f.step = kAimTurning;
                f.roll_step = 0.0f;
                k.object.rotation_x = 0.0f;
            }
            break;
        case kAimTurning:
            f.turn = k.work.heading;
            k.work.heading = k.turn_toward_player(kAimTurn);
            f.aim = k.wrap(k.work.heading, -k.angle_to_player());
            if (f.aim > kAimed && f.aim < 360.0f - kAimed) {
                f.turn = f.turn - k.work.heading;
                if (f.bumped == 0) {
                    k.start_animation(k.object.address(), f.turn > 0.0f ? kTurnRight : kTurnLeft);
                    f.bumped = 1;
                }
            } else {
                k.start_animation(k.object.address(), kShoot);
                f.step = kFiring;
            }
            break;
        case kFiring:
            k.work.heading = k.turn_toward_player(kFiringTurn);
            if (f.fired == 1) {
                f.roll_step = kRecoilRollStep;
                k.work.speed = kRecoilSpeed;
                k.work.heading = k.wrap(k.work.heading, 180.0f);
                f.step = kRecoiling;
                f.fired = 0;
            }
            if (k.frame_reached(kVolleyFrame, frame_site(kSectionNumber, kVolleyFrameTest))) {
                fire_volley(k);
                f.fired = 1;
            }
            break;
        case kRecoiling:
            if (f.roll_step > kRecoilEnd) {
                k.work.heading = k.wrap(k.work.heading, 180.0f);
                f.roll_step = 0.0f;
                k.work.speed = 0.0f;
                k.object.rotation_x = 0.0f;
                if (k.player_within(kAimAgainRadius)) {
                    f.step = kAimTurning;
                    f.bumped = 0;
                } else {
                    f.step = kCurling;
                    k.start_animation(k.object.address(), kCurl);
                }
            } else {
                f.roll_step = k.equation(site::kRecoilRollStepSite, f.roll_step + 1.0f);
                if (k.work.speed > 0.0f) {
                    k.work.speed = k.equation(site::kRecoilSpeedSite, k.work.speed - 2.0f);
                } else {
                    k.work.speed = 0.0f;
                }
            }
            break;
        case kCurling:
            if (k.animation_ended()) {
                k.enter(kShooterCharging);
                k.start_animation(k.object.address(), kCurled);
                set_guarded(k, true);
            }
            break;
        default:
            break;
    }
}

void aim_tail(const EnemyKind& k, const Fields& f) {
    if (f.bumped == 0) {
        k.hold_animation();
    }
    if (f.step != kRecoiling) {
        k.object.rotation_y = k.equation(site::kAimYawSite, k.work.heading);
    }
    // The roll comes to rest at 0, never at a full turn.
    const float roll = k.equation(site::kAimRollSite, k.wrap(k.object.rotation_x, f.roll_step));
    k.object.rotation_x = roll == 360.0f ? 0.0f : roll;
    if (k.has_contact()) {
        k.work.speed = 0.0f;
    }
    k.set_velocity_from_heading();
    if (k.move_blocked(kWallMode, kWallRadius, {0.0f, 0.0f, 0.0f})) {
        k.work.speed = 0.0f;
    }
    ride_above_ground(k);
}

void charge_step(const EnemyKind& k, const Fields& f) {
    switch (f.step) {
        case kSpinningUp:
            k.work.heading = k.turn_toward_player(kSpinTurn);
            k.object.rotation_y = k.equation(site::kSpinYawSite, k.work.heading);
            if (f.bumped < kSpinUpFrames) {
                f.bumped = static_cast<std::int16_t>(f.bumped + 1);
            }
            if (f.bumped == kSpinUpFrames) {
                k.work.speed = kChargeStart;
                f.step = kCharge;
            }
            break;
        case kCharge:
            if (k.work.speed <= kChargeTop) {
                k.work.speed = k.equation(site::kChargeSpeedSite, k.work.speed + kChargeStep);
            }
            break;
        case kStruck:
            f.step = kHoppingBack;
            k.work.speed = kStruckSpeed;
            set_vertical_motion(k, kHopSpeed, kHopGravity);
            break;
        case kHoppingBack:
            if (f.bumped > 0) {
                f.bumped = static_cast<std::int16_t>(f.bumped - 1);
            }
            if (fall_and_land(k, -kRideHeight, kRideHeight) == 1) {
                if (f.fired != 0) {
                    k.work.speed = 0.0f;
                    k.work.heading = k.object.rotation_y;
                    k.enter(kShooterRolling);
                } else {
                    set_vertical_motion(k, kSecondHopSpeed, kSecondHopGravity);
                    k.work.speed = scaled_by(k, k.work.speed, kShooterLandingFactor);
                    f.fired = 1;
                }
            }
            break;
        default:
            break;
    }
}

// After the charge's step: a touch or a wall strikes a charging shooter and, once it spins no more,
// turns it away.
void charge_tail(const EnemyKind& k, const Fields& f) {
    k.object.rotation_x = k.equation(site::kChargeRollSite, k.wrap(k.object.rotation_x, static_cast<float>(f.bumped)));
    if (k.has_contact()) {
        if (f.step == kCharge) {
            f.step = kStruck;
        }
        if (f.step != kSpinningUp) {
            k.work.heading = k.contact_angle_reversed();
        }
    }
    f.roll_step = k.work.velocity_y;
    k.set_velocity_from_heading();
    if (k.move_blocked(kWallMode, kWallRadius, {0.0f, 0.0f, 0.0f})) {
        if (f.step == kCharge) {
            f.step = kStruck;
        }
        if (f.step != kSpinningUp) {
            k.work.heading = k.bounce_heading();
        }
    }
    k.work.velocity_y = f.roll_step;
    if (f.step == kSpinningUp || f.step == kCharge) {
        ride_above_ground(k);
    }
}

}  // namespace rolling_shooter

void velm_s41_kind275_state1(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    rest_above_ground(k);
    if (k.player_within_flat(rolling_shooter::kWakeRadius)) {
        k.enter(kShooterRolling);
    }
}

void velm_s41_kind275_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace rolling_shooter;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.bounces = 0;
        f.bumped = 0;
        f.step = 0;
        f.aim = 0.0f;
        f.turn = 0.0f;
        f.drop = 0.0f;
        start_rolling(k, f, kShooterDropFactor, k.player_within_flat(kChaseRadius));
    }
    roll_step(k, f);
    roll_tail(k, f);
}

void velm_s41_remaining_8022E6C0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace rolling_shooter;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.cleared = 0;
        f.fired = 0;
        f.bumped = 0;
        f.step = 0;
        f.aim = 0.0f;
        f.turn = 0.0f;
        k.work.speed = 0.0f;
        // Seven frames bring the roll back to upright, the shorter way.
        const float roll = k.object.rotation_x;
        f.roll_step = (roll < 180.0f ? -roll : 360.0f - roll) / kUprightFrames;
        k.start_animation(k.object.address(), kUncurl);
        set_guarded(k, false);
    }
    if (jump_table_has_case(k.mem(), kAimSteps, static_cast<std::uint16_t>(f.step))) {
        aim_step(k, f);
    }
    aim_tail(k, f);
}

void velm_s41_kind275_state4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace rolling_shooter;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.fired = 0;
        f.bumped = 0;
        f.step = 0;
        f.roll_step = 0.0f;
        k.work.speed = 0.0f;
    }
    charge_step(k, f);
    charge_tail(k, f);
}

// Down: animation 3 for 20 frames, its children let go first, then destroyed with its drop.
void velm_s41_kind275_state10(std::uint8_t* rdram, guest_context* ctx) {
    using namespace rolling_shooter;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.stop();
        f.step = 0;
        k.object.rotation_x = 0.0f;
        k.start_animation(k.object.address(), kDown);
        for (f.bumped = 0; f.bumped < kVolleyShots; f.bumped = static_cast<std::int16_t>(f.bumped + 1)) {
            const auto i = static_cast<std::uint32_t>(f.bumped);
            if (k.work.child[i] != game::section03::kNoSlot) {
                k.call().arg(k.object.address()).arg(i).call_at(fn3::velm_object_detach_child);
            }
        }
    }
    f.step = static_cast<std::int16_t>(f.step + 1);
    if (f.step > kDownFrames) {
        k.destroy();
    }
}

void velm_s41_remaining_8022F314(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s41_remaining_8022F314, kRomAddress, velm_s41_remaining_8022F314)) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (!jump_table_has_case(k.mem(), rolling_shooter::kStates,
                             static_cast<std::int32_t>(static_cast<std::uint32_t>(state) - 1u))) {
        return;
    }
    run_state_routine(k, {{kShooterWaiting, velm_s41_kind275_state1},
                          {kShooterRolling, velm_s41_kind275_state2},
                          {kShooterAiming, velm_s41_remaining_8022E6C0},
                          {kShooterCharging, velm_s41_kind275_state4},
                          {kStateDefeated, velm_s41_kind275_state10}});
}

// The shot: straight along the shooter's yaw, pitched toward the player by at most 20 degrees, until
// its first contact, wall or ground.
void velm_s41_kind276_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace rolling_shooter;
    const EnemyKind k{rdram, ctx};
    if (k.work.first_call == 0) {
        k.call().arg(k.object.address()).arg(2u).arg(kShotScript).call_at(fn0::velm_object_part_start_sprite_anim);
        k.work.first_call = 1;
        k.work.speed = kShotSpeed;
        k.work.heading = k.object.rotation_y;
        k.start_animation(k.object.address(), 0);
        float pitch = k.folded_pitch_to_player();
        if (pitch > kShotPitchUp && pitch < 180.0f) {
            pitch = kShotPitchUp;
        }
        if (pitch >= 180.0f && pitch < kShotPitchDown) {
            pitch = kShotPitchDown;
        }
        k.work.pitch = pitch;
        k.object.rotation_x = pitch;
    }
    k.set_scale(1.0f);
    bool ended = k.has_contact();
    k.call().arg(k.object.address()).call_at(fn3::velm_object_set_velocity_from_heading_pitch);
    if (k.move_blocked(kShotWallMode, kShotWallRadius, {0.0f, 0.0f, 0.0f})) {
        ended = true;
    }
    if (k.probe_floor(kShotGroundBelow).result != 0) {
        ended = true;
    }
    if (ended) {
        k.enter(kStateDefeated);
    }
}

void velm_s41_kind276_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s41_kind276_behaviour, kRomAddress, velm_s41_kind276_behaviour)) {
        return;
    }
    run_state_routine(
        k, {{kStateFirst, velm_s41_kind276_state1}, {kStateDefeated, velm_current_object_clear_and_destroy}});
}
