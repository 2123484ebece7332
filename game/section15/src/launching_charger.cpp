// Kind 332, the launching charger.
#include "game/section15/launching_charger.h"

#include "game/section03/object_creation.h"
#include "game/section15/addresses.h"
#include "game/section15/hook_sites.h"
#include "kind_steps.h"

using namespace game::section15;
using namespace game::stage_overlays;

namespace launching_charger {

constexpr float kWakeRadius = 400.0f;
constexpr float kGiveUpRadius = 1000.0f;
constexpr float kWakingTurn = 5.0f;
constexpr float kRunTurn = 1.0f;
constexpr float kAimTurn = 10.0f;
constexpr float kLiftTurn = 3.0f;
constexpr float kRunSpeed = 20.0f;
constexpr float kRunAgainSpeed = 15.0f;
constexpr float kBrake = 2.0f;
constexpr float kAccelerate = 5.0f;
constexpr float kSlowing = 1.0f;
constexpr std::int16_t kRunTicks = 15;
constexpr std::int16_t kAimTicks = 7;
constexpr float kFacingCone = 30.0f;
constexpr float kSpin = 30.0f;
constexpr std::uint32_t kRunAnimation = 2;
constexpr std::uint32_t kLiftAnimation = 3;
constexpr std::uint32_t kLeaveAnimation = 4;
constexpr std::int16_t kRiders = 2;

// The charge's steps: run, slow down, re-aim, and leave.
enum Step : std::int16_t { kStart = 1, kRun = 2, kReaim = 3, kLeave = 4 };

struct Fields {
    explicit Fields(const EnemyKind& k)
        : step(k.work.counter[0]), knocked(k.work.counter[1]), ticks(k.work.counter[2]), angle(k.work.value_float[4]) {}
    GuestField<std::int16_t> step;
    GuestField<std::int16_t> knocked;
    // The ticks of the run or the re-aim; the rider index while the launch creates them.
    GuestField<std::int16_t> ticks;
    // The knock-back heading while charging, the way off the player while launching.
    GuestField<float> angle;
};

void aim(const EnemyKind& k, std::uint32_t site, float step) {
    k.work.heading = k.equation(site, k.turn_toward_player(step));
}

void release_riders(const EnemyKind& k) {
    for (std::uint32_t slot = 0; slot < static_cast<std::uint32_t>(kRiders); ++slot) {
        if (k.work.child[slot] != -1) {
            k.call().arg(k.object.address()).arg(slot).call_at(game::section03::fn::velm_object_detach_child);
        }
    }
}

// The riders for the empty child slots, each told which side it rides on.
void raise_riders(const EnemyKind& k, const Fields& f) {
    for (f.ticks = 0; f.ticks < kRiders; f.ticks = static_cast<std::int16_t>(f.ticks + 1)) {
        const std::int16_t side = f.ticks;
        if (k.work.child[static_cast<std::uint32_t>(side)] != -1) {
            continue;
        }
        const std::uint32_t rider = k.call()
                                        .arg(k.object.address())
                                        .arg(static_cast<std::uint32_t>(side))
                                        .arg(kKind332RiderList)
                                        .arg_float_bits(k.object.x)
                                        .arg_float_bits(k.object.y)
                                        .arg_float_bits(k.object.z)
                                        .arg_float_bits(0.0f)
                                        .call_at(game::section03::fn::velm_object_create_child)
                                        .v0();
        if (rider != 0) {
            const velm_object_record record{k.mem(), rider};
            velm_object_work{k.mem(), record.work}.counter[0] = side;
            k.turn_axes(rider);
        }
    }
}

// The running step: a slow turn toward the player, the launch close by, leaving far away, and the
// brake after 15 ticks; or, knocked back, the slowing drift.
void run(const EnemyKind& k, const Fields& f) {
    if (f.knocked != 0) {
        k.work.heading = f.angle.get();
        k.work.speed = k.equation(site::kChargerKnockSlowingSite, k.work.speed - kSlowing);
        if (k.work.speed <= 0.0f) {
            f.step = kReaim;
            f.ticks = 0;
            f.knocked = 0;
            k.work.heading = k.object.rotation_y;
        }
        return;
    }
    aim(k, site::kChargerRunTurnSite, kRunTurn);
    if (k.player_within(kWakeRadius)) {
        k.enter(kChargerLaunch);
    }
    if (!k.player_within(kGiveUpRadius)) {
        f.step = kLeave;
        k.start_held_animation(kLeaveAnimation);
    }
    f.ticks = static_cast<std::int16_t>(f.ticks + 1);
    if (f.ticks >= kRunTicks) {
        if (k.work.speed > 0.0f) {
            k.work.speed = k.equation(site::kChargerBrakeSite, k.work.speed - kBrake);
        } else {
            k.work.speed = 0.0f;
            f.ticks = 0;
            f.step = kReaim;
        }
    }
}

void reaim(const EnemyKind& k, const Fields& f) {
    aim(k, site::kChargerReaimTurnSite, kAimTurn);
    f.ticks = static_cast<std::int16_t>(f.ticks + 1);
    if (f.ticks >= kAimTicks) {
        if (k.work.speed >= kRunAgainSpeed) {
            f.ticks = 0;
            f.step = kStart;
        } else {
            k.work.speed = k.equation(site::kChargerAccelerateSite, k.work.speed + kAccelerate);
        }
    }
}

// Aimed within 30 degrees of the player, it lifts its riders; it leaves to charge once the player
// is beyond 400.
void aim_to_lift(const EnemyKind& k, const Fields& f) {
    aim(k, site::kChargerLaunchAimSite, kAimTurn);
    if (!k.player_within(kWakeRadius)) {
        k.enter(kChargerCharge);
        return;
    }
    f.angle = k.wrap(k.work.heading, -k.angle_to_player());
    if (f.angle <= kFacingCone || f.angle >= 360.0f - kFacingCone) {
        k.start_animation(k.object.address(), kLiftAnimation);
        raise_riders(k, f);
        f.step = 1;
    }
}

}  // namespace launching_charger

void velm_s15_kind332_wait(std::uint8_t* rdram, guest_context* ctx) {
    using namespace launching_charger;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    const auto set_no_damage = [&k](std::uint32_t on) {
        k.call().arg(k.object.address()).arg(on).call_at(game::section03::fn::velm_object_work_set_byte_df);
    };
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.pitch = 0.0f;
        k.work.vertical_speed = 0.0f;
        f.knocked = 0;
        set_no_damage(1);
    }
    drift_when_pushed(k, f.knocked, site::kChargerDriftSlowingSite);
    if (k.player_within(kWakeRadius)) {
        k.enter(kChargerCharge);
        k.start_animation(k.object.address(), 0);
        set_no_damage(0);
    }
}

void velm_s15_kind332_charge(std::uint8_t* rdram, guest_context* ctx) {
    using namespace launching_charger;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    // The set-up repeats, turning slowly toward the player, until the waking animation has ended.
    if (k.work.first_call == 0) {
        aim(k, site::kChargerWakingTurnSite, kWakingTurn);
        f.ticks = 0;
        f.knocked = 0;
        f.angle = 0.0f;
        k.work.speed = 0.0f;
        if (k.animation_ended()) {
            k.work.first_call = 1;
            f.step = kStart;
            k.start_animation(k.object.address(), kRunAnimation);
        }
    }
    if (f.step == kStart) {
        f.step = kRun;
        k.work.speed = kRunSpeed;
    }
    if (f.step == kRun) {
        run(k, f);
    }
    if (f.step == kReaim) {
        reaim(k, f);
    }
    if (f.step == kLeave && k.animation_ended()) {
        k.enter(kChargerWait);
    }
    if (k.has_contact()) {
        f.angle = k.contact_angle_reversed();
        f.knocked = 1;
    }
    k.set_velocity_from_heading();
    if (k.walker_blocked()) {
        f.angle = k.bounce_heading();
        f.knocked = 1;
    }
    k.object.y = k.ground_height();
    if (f.knocked == 0) {
        k.object.rotation_y = k.equation(site::kChargerYawSite, k.work.heading);
    }
}

void velm_s15_kind332_launch(std::uint8_t* rdram, guest_context* ctx) {
    using namespace launching_charger;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.ticks = 0;
        f.knocked = 0;
        f.step = 0;
        f.angle = 0.0f;
    }
    if (f.step == 0) {
        aim_to_lift(k, f);
    } else {
        aim(k, site::kChargerLiftTurnSite, kLiftTurn);
        if (k.animation_ended()) {
            f.step = 0;
            k.start_animation(k.object.address(), kRunAnimation);
            release_riders(k);
        }
    }
    k.object.rotation_y = k.equation(site::kChargerLaunchYawSite, k.work.heading);
    if (k.work.speed > 0.0f) {
        k.work.speed = k.equation(site::kChargerLaunchBrakeSite, k.work.speed - kBrake);
    } else {
        k.work.speed = 0.0f;
    }
    k.set_velocity_from_heading();
    k.walker_blocked();
    k.object.y = k.ground_height();
}

void velm_s15_kind332_spin_shrink(std::uint8_t* rdram, guest_context* ctx) {
    using namespace launching_charger;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[0] = 0;
        k.stop();
        k.start_held_animation(kLeaveAnimation);
        release_riders(k);
    }
    k.object.rotation_y = k.equation(site::kChargerSpinSite, k.wrap(k.object.rotation_y, kSpin));
    if (static_cast<double>(k.object.scale_x) > k.constant(kKind332LastScale)) {
        const auto scale = static_cast<float>(k.object.scale_x - k.constant(kKind332ShrinkStep));
        k.object.scale_x = k.equation(site::kChargerShrinkXSite, scale);
        k.object.scale_z = k.equation(site::kChargerShrinkZSite, scale);
        k.object.scale_y = k.equation(site::kChargerShrinkYSite, scale);
        k.work.shadow_size =
            k.equation(site::kChargerSizeSite, static_cast<float>(k.work.shadow_size - k.constant(kKind332SizeStep)));
    } else {
        k.destroy();
    }
}

void velm_s15_kind332_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s15_kind332_behaviour, kRomAddress, velm_s15_kind332_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kChargerWait:
            k.call().call(velm_s15_kind332_wait);
            break;
        case kChargerCharge:
            k.call().call(velm_s15_kind332_charge);
            break;
        case kChargerLaunch:
            k.call().call(velm_s15_kind332_launch);
            break;
        case kStateDefeated:
            k.call().call(velm_s15_kind332_spin_shrink);
            break;
        default:
            break;
    }
}
