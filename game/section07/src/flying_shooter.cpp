// Kind 362, the flying shooter, and kind 363, its shot.
#include "game/section07/flying_shooter.h"

#include "game/section03/object_creation.h"
#include "game/section07/addresses.h"
#include "game/section07/hook_sites.h"
#include "level_steps.h"

using namespace game::section07;
using namespace game::stage_overlays;

namespace flying_shooter {

constexpr float kDropSpeed = 35.0f;
constexpr float kDown = 90.0f;
constexpr float kHover = 150.0f;
constexpr float kDropProbe = 151.0f;
constexpr float kSpeed = 20.0f;
constexpr float kWanderSpeed = 10.0f;
constexpr float kPushSpeed = 10.0f;
constexpr float kAimTurn = 10.0f;
constexpr float kFacing = 10.0f;
constexpr float kShootRadius = 500.0f;
constexpr float kWanderRadius = 900.0f;
constexpr float kReturnRadius = 800.0f;
constexpr std::uint32_t kWallMode = 3;
constexpr float kWallAhead = 50.0f;
constexpr std::uint32_t kDropSound = 261;
constexpr std::uint32_t kSoundSlot = 2;
constexpr std::int16_t kWalkTicks = 30;
constexpr std::int16_t kAfterPush = 24;
constexpr std::int16_t kShortestTurn = 35;
constexpr std::int32_t kTurnSpread = 20;
constexpr float kSpinStep = 5.0f;
constexpr std::int16_t kFirstShot = 10;
constexpr std::int16_t kBetweenShots = 20;
constexpr game::stage_overlays::FramePoint kMuzzle{0.0f, 40.0f, -5.0f};
constexpr float kHopRise = 9.0f;
constexpr float kHopGravity = 3.0f;
constexpr float kHopFloor = 20.0f;
constexpr float kShotSpeed = 25.0f;
constexpr float kShotScale = 0.6f;
constexpr std::uint32_t kShotSound = 241;

struct Fields {
    explicit Fields(const EnemyKind& k)
        : count(k.work.counter[0]), knocked(k.work.counter[1]), turning(k.work.counter[2]), side(k.work.counter[3]) {}
    // The chase's phase, the wander's walk count, the shooting's countdown.
    GuestField<std::int16_t> count;
    GuestField<std::int16_t> knocked;
    // The chase's turning flag, the wander's end of the turn on the spot.
    GuestField<std::int16_t> turning;
    GuestField<std::int16_t> side;
};

// The player's bearing off the heading, 0 straight ahead.
float bearing(const EnemyKind& k) { return k.wrap(k.work.heading, -k.angle_to_player()); }
bool facing_player(const EnemyKind& k) {
    const float off = bearing(k);
    return off >= 360.0f - kFacing || off <= kFacing;
}

void knock_back(const EnemyKind& k, const Fields& f, float heading) {
    k.work.heading = heading;
    k.work.speed = kPushSpeed;
    f.knocked = 1;
}

// The pushes of a contact and a wall around the motion `move`.
template <typename Move>
void pushed_move(const EnemyKind& k, const Fields& f, Move move) {
    if (k.has_contact()) {
        knock_back(k, f, k.contact_angle_reversed());
    }
    move();
    if (k.move_blocked(kWallMode, kWallAhead, {0.0f, 0.0f, 0.0f})) {
        knock_back(k, f, k.bounce_heading());
    }
}

// Slowing by 1 a tick after a push, at `site`; true once the push is spent.
bool push_spent(const EnemyKind& k, const Fields& f, std::uint32_t site) {
    k.work.speed = k.equation(site, k.work.speed - 1.0f);
    if (k.work.speed > 0.0f) {
        return false;
    }
    k.work.heading = k.object.rotation_y.get();
    f.knocked = 0;
    return true;
}

void hover(const EnemyKind& k, const Fields& f) {
    if (f.knocked != 0) {
        if (push_spent(k, f, site::kFlyerChasePushSite)) {
            f.turning = 1;
        }
        return;
    }
    k.work.speed = kSpeed;
    const float off = bearing(k);
    if (off >= 60.0f && off <= 300.0f) {
        f.turning = 1;
    }
    if (f.turning == 1) {
        k.work.speed = 0.0f;
        k.work.heading = k.turn_toward_player(kAimTurn);
        if (facing_player(k)) {
            k.work.speed = kSpeed;
            f.turning = 0;
        }
    }
}

void walk_and_turn(const EnemyKind& k, const Fields& f) {
    f.count = static_cast<std::int16_t>(f.count + 1);
    if (f.count == kWalkTicks) {
        f.turning = static_cast<std::int16_t>(kShortestTurn + k.random_below(kTurnSpread));
        f.side = static_cast<std::int16_t>(k.random_below(2));
        k.work.speed = 0.0f;
    }
    if (f.count < kWalkTicks) {
        return;
    }
    if (k.player_within_flat(kReturnRadius)) {
        k.enter(kFlyerChase);
        return;
    }
    if (f.count < f.turning) {
        k.work.heading = k.equation(site::kFlyerSpinSite, k.wrap(k.work.heading, f.side == 1 ? kSpinStep : -kSpinStep));
    }
    if (f.count >= f.turning) {
        f.count = 0;
        k.work.speed = kWanderSpeed;
    }
}

// The shot from the muzzle, 40 up and 5 behind through the pitch and the yaw, in the shooter's group.
void shoot(const EnemyKind& k) {
    const EnemyKind::AxisTurn turns[] = {{k.work.pitch, {1.0f, 0.0f, 0.0f}}, {k.object.rotation_y, {0.0f, 1.0f, 0.0f}}};
    const FramePoint at = k.point_through(turns, 2, {k.object.x, k.object.y, k.object.z}, kMuzzle);
    const std::uint32_t shot = k.create_group(kKind362ShotList, at, k.object.rotation_y);
    if (shot == 0) {
        return;
    }
    velm_object_record{k.mem(), shot}.rotation_x = k.object.rotation_x.get();
    k.call().arg(k.object.address()).arg(shot).call_at(game::section03::fn::velm_object_group_join);
    k.turn_axes(shot);
}

void aim_and_shoot(const EnemyKind& k, const Fields& f) {
    if (k.work.speed > 0.0f) {
        k.work.speed = k.equation(site::kFlyerShootSlowingSite, k.work.speed - 1.0f);
    }
    k.work.heading = k.turn_toward_player(kAimTurn);
    k.work.pitch = k.call()
                       .arg(k.object.address())
                       .arg_float_bits(kAimTurn)
                       .call_at(game::section03::fn::velm_object_turn_pitch_toward_player)
                       .f0();
    k.object.rotation_x = k.work.pitch.get();
    if (f.count > 0) {
        f.count = static_cast<std::int16_t>(f.count - 1);
        return;
    }
    const double near = k.player_within_flat(kShootRadius) ? 1.0 : 0.0;
    if (near * k.constant(kKind362NearWeight) == 0.0) {
        // Back to the chase without a new drop.
        k.object.state = kFlyerChase;
        k.work.first_call = kFlyerBackFromShooting;
        return;
    }
    if (facing_player(k)) {
        shoot(k);
        f.count = kBetweenShots;
    }
}

}  // namespace flying_shooter

void velm_s7_kind362_chase(std::uint8_t* rdram, guest_context* ctx) {
    using namespace flying_shooter;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.turning = 0;
        f.knocked = 0;
        f.count = 0;
        k.start_animation(k.object.address(), 1);
        show_script(k, 2, kKind362ChaseScript);
        k.work.speed = 0.0f;
        k.work.vertical_speed = kDropSpeed;
        k.work.pitch = kDown;
        k.work.heading = k.object.rotation_y.get();
        play_in_slot(k, kSoundSlot, kDropSound);
    }
    if (k.work.first_call == kFlyerBackFromShooting) {
        k.work.first_call = 1;
        f.count = 1;
        f.turning = 0;
        f.knocked = 0;
        k.object.rotation_x = 0.0f;
    }
    if (f.count == 0) {
        const EnemyKind::FloorProbe floor = k.probe_floor(-kDropProbe);
        if (floor.result == 1) {
            k.object.y = floor.second + kHover;
            f.count = 1;
            k.work.vertical_speed = 0.0f;
            k.work.pitch = 0.0f;
        }
    } else if (f.count == 1) {
        hover(k, f);
    }
    pushed_move(k, f, [&k] { set_velocities(k); });
    if (f.knocked == 0 && f.count != 0) {
        k.object.rotation_y = k.work.heading.get();
        if (k.player_within_flat(kShootRadius)) {
            k.enter(kFlyerShoot);
        } else if (!k.player_within_flat(kWanderRadius)) {
            k.enter(kFlyerWander);
        }
    }
}

void velm_s7_kind362_wander(std::uint8_t* rdram, guest_context* ctx) {
    using namespace flying_shooter;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = kWanderSpeed;
        k.work.vertical_speed = 0.0f;
        f.side = 0;
        f.turning = 0;
        f.knocked = 0;
        f.count = 0;
        k.work.heading = k.object.rotation_y.get();
        k.start_animation(k.object.address(), 0);
        show_script(k, 2, kKind362WanderScript);
        k.object.y = k.ground_height() + kHover;
        k.call().arg(k.object.address()).arg(kSoundSlot).call_at(game::section00::fn::velm_object_stop_sound);
    }
    if (f.knocked != 0) {
        if (push_spent(k, f, site::kFlyerWanderPushSite)) {
            f.count = kAfterPush;
        }
    } else {
        walk_and_turn(k, f);
    }
    pushed_move(k, f, [&k] { set_velocities(k); });
    if (f.knocked == 0) {
        k.object.rotation_y = k.work.heading.get();
    }
}

void velm_s7_kind362_shoot(std::uint8_t* rdram, guest_context* ctx) {
    using namespace flying_shooter;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.count = kFirstShot;
        f.knocked = 0;
    }
    if (f.knocked != 0) {
        push_spent(k, f, site::kFlyerShootPushSite);
    } else {
        aim_and_shoot(k, f);
    }
    // The pitch aims the shots; only the heading moves it.
    pushed_move(k, f, [&k] { k.set_velocity_from_heading(); });
    if (f.knocked == 0) {
        k.object.rotation_y = k.work.heading.get();
    }
}

void velm_s7_kind362_defeat(std::uint8_t* rdram, guest_context* ctx) {
    using namespace flying_shooter;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.call()
            .arg(k.object.address())
            .arg_float_bits(kHopRise)
            .arg_float_bits(kHopGravity)
            .call_at(game::section03::fn::velm_object_set_vertical_motion);
    }
    const std::uint32_t met = k.call()
                                  .arg(k.object.address())
                                  .arg_float_bits(0.0f)
                                  .arg_float_bits(0.0f)
                                  .arg_float_bits(-kHopFloor)
                                  .arg_float_bits(0.0f)
                                  .call_at(game::section03::fn::velm_object_fall_and_land)
                                  .v0();
    if (met != 0) {
        k.call().arg(k.object.address()).arg(0u).call_at(game::section00::fn::velm_object_stop_sound);
        k.destroy();
    }
}

void velm_s7_kind362_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s7_kind362_behaviour, kRomAddress, velm_s7_kind362_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kFlyerChase:
            k.call().call(velm_s7_kind362_chase);
            break;
        case kFlyerWander:
            k.call().call(velm_s7_kind362_wander);
            break;
        case kFlyerShoot:
            k.call().call(velm_s7_kind362_shoot);
            break;
        case kStateDefeated:
            k.call().call(velm_s7_kind362_defeat);
            break;
        default:
            break;
    }
}

void velm_s7_kind363_contact(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactLastHitPoint || code == kContactTouched) {
        k.end_by_contact(kStateDefeated);
    }
}

void velm_s7_kind363_flight(std::uint8_t* rdram, guest_context* ctx) {
    using namespace flying_shooter;
    const EnemyKind k{rdram, ctx};
    const auto hit = k.work.counter[0];
    if (k.first_run()) {
        k.work.speed = kShotSpeed;
        hit = 0;
        k.work.heading = k.object.rotation_y.get();
        k.work.pitch = k.object.rotation_x.get();
        play_in_slot(k, 0, kShotSound);
    }
    k.set_scale(kShotScale);
    if (k.has_contact()) {
        hit = 1;
    }
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
    if (k.move_blocked(kWallMode, kWallAhead, {0.0f, 0.0f, 0.0f})) {
        hit = 1;
    }
    if (k.probe_floor(0.0f).result == 1) {
        hit = 1;
    }
    if (hit == 1) {
        k.enter(kStateDefeated);
    }
}

void velm_s7_kind363_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s7_kind363_behaviour, kRomAddress, velm_s7_kind363_behaviour)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s7_kind363_flight);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_clear_and_destroy);
    }
}
