// Kinds 364 and 365, the returning chasers.
#include "game/section42/returning_chasers.h"

#include "game/section42/addresses.h"
#include "game/section42/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::section42;
using namespace game::stage_overlays;

namespace returning_chasers {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kWakeRadius = 600.0f;
constexpr std::int16_t kReturnWait = 19;
constexpr float kFlierDashSpeed = 36.0f;
constexpr float kWalkerDashSpeed = 35.0f;
constexpr float kFlierChaseSpeed = 16.0f;
constexpr float kWalkerChaseSpeed = 15.0f;
constexpr float kSpeedUp = 2.0f;
constexpr float kChaseTurn = 10.0f;
constexpr float kPitchTurn = 3.0f;
constexpr float kWallReach = 40.0f;
constexpr std::uint32_t kFlierWallMode = 3;
constexpr std::uint32_t kWalkerWallMode = 4;
// Kind 364's recoil: done within 5 degrees of its direction, at speed 12 until then.
constexpr float kRecoilDone = 5.0f;
constexpr float kRecoilSpeed = 12.0f;
// Kind 364 after a wall: its yaw turned toward the player by at most 10 a frame while it slows by
// 2, then on at 5.
constexpr float kBounceTurn = 10.0f;
constexpr float kBounceSlowDown = 2.0f;
constexpr float kBounceResumeSpeed = 5.0f;
// Kind 365's recoil: back at 10, slowing by 1 a frame.
constexpr float kWalkerRecoilSpeed = 10.0f;
constexpr float kFlierFloatHeight = 40.0f;
constexpr float kWalkerGroundHeight = 12.0f;

struct Fields {
    explicit Fields(const EnemyKind& k)
        : waited(k.work.counter[0]),
          mode(k.work.counter[1]),
          came_back(k.work.counter[8]),
          recoil_direction(k.work.value_float[4]),
          turn(k.work.value_float[5]),
          start_yaw(k.work.value_float[12]) {}
    GuestField<std::int16_t> waited;
    GuestField<std::int16_t> mode;
    GuestField<std::int16_t> came_back;
    GuestField<float> recoil_direction;
    GuestField<float> turn;
    GuestField<float> start_yaw;
};

void set_guarded(const EnemyKind& k, bool guarded) {
    k.call().arg(k.object.address()).arg(guarded ? 1u : 0u).call_at(fn3::velm_object_work_set_byte_df);
}

void fly(const EnemyKind& k) {
    k.call().arg(k.object.address()).call_at(fn3::velm_object_set_velocity_from_heading_pitch);
}

// The wait: for the player within 600, or 20 frames for a chaser that came back.
void wait(const EnemyKind& k, const Fields& f) {
    bool over = false;
    if (f.came_back == 0) {
        over = k.player_within(kWakeRadius);
    } else {
        f.waited = static_cast<std::int16_t>(f.waited + 1);
        over = f.waited > kReturnWait;
    }
    if (over) {
        set_guarded(k, false);
        k.enter(kChaserDashing);
    }
}

// The dash slows by 1 a frame until the chase speed.
void dash(const EnemyKind& k, std::uint32_t site, float chase_speed) {
    k.work.speed = k.equation(site, k.work.speed - 1.0f);
    if (k.work.speed <= chase_speed) {
        k.enter(kChaserChasing);
    }
}

// `d` brought into [-180, 180].
float shortest(float d) {
    if (d > 180.0f) {
        d -= 360.0f;
    }
    if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

void start_chase(const Fields& f) {
    f.mode = kChase;
    f.turn = 0.0f;
    f.recoil_direction = 0.0f;
}

// Kind 364's turn toward its recoil direction by a fraction of what is left, until within 5.
void flier_recoil(const EnemyKind& k, const Fields& f) {
    const float d = shortest(f.recoil_direction - k.object.rotation_y);
    f.turn = d;
    if (d >= -kRecoilDone && d <= kRecoilDone) {
        start_chase(f);
        return;
    }
    k.work.speed = kRecoilSpeed;
    f.turn = static_cast<float>(static_cast<double>(d) * k.constant(kRecoilTurnFraction));
}

// Kind 364 after a wall: its yaw, not its heading, turned toward the player while it slows down.
void flier_bounced(const EnemyKind& k, const Fields& f) {
    float d = shortest(k.angle_to_player() - k.object.rotation_y);
    if (d > kBounceTurn) {
        d = kBounceTurn;
    }
    if (d < -kBounceTurn) {
        d = -kBounceTurn;
    }
    k.object.rotation_y = k.equation(site::kFlierBouncedYawSite, k.wrap(k.object.rotation_y, d));
    if (k.work.speed <= 0.0f) {
        k.work.speed = kBounceResumeSpeed;
        f.mode = kChase;
        k.work.heading = k.object.rotation_y;
    } else {
        k.work.speed = k.equation(site::kFlierBouncedSpeedSite, k.work.speed - kBounceSlowDown);
    }
}

// The cap applies only in the frame after the speed has passed it.
void flier_chase(const EnemyKind& k) {
    k.work.heading = k.equation(site::kFlierChaseHeadingSite, k.turn_toward_player(kChaseTurn));
    if (k.work.speed <= kFlierChaseSpeed) {
        k.work.speed = k.equation(site::kFlierChaseSpeedSite, k.work.speed + kSpeedUp);
    } else {
        k.work.speed = kFlierChaseSpeed;
    }
}

// The chaser again at its creation point, waiting 20 frames; this one goes with its drop.
void come_back(const EnemyKind& k, std::uint32_t list, float yaw) {
    const FramePoint home{static_cast<float>(k.work.home_x), static_cast<float>(k.work.home_y),
                          static_cast<float>(k.work.home_z)};
    const std::uint32_t made = k.create_group(list, home, yaw);
    if (made != 0) {
        const velm_object_record r{k.mem(), made};
        r.state = kChaserWaiting;
        velm_object_work{k.mem(), r.work}.counter[8] = kCameBack;
    }
    k.stop();
    k.destroy();
}

}  // namespace returning_chasers

void velm_s42_kind364_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace returning_chasers;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        set_guarded(k, true);
    }
    fly(k);
    wait(k, f);
}

// The dash keeps the heading and pitch the flier had.
void velm_s42_kind364_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace returning_chasers;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = kFlierDashSpeed;
    }
    dash(k, site::kFlierDashSite, kFlierChaseSpeed);
    fly(k);
}

void velm_s42_kind364_state3(std::uint8_t* rdram, guest_context* ctx) {
    using namespace returning_chasers;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        start_chase(f);
    }
    if (k.has_contact()) {
        f.recoil_direction = k.contact_angle_reversed();
        f.mode = kRecoil;
    }
    k.work.heading = k.equation(site::kFlierTurnedHeadingSite, k.wrap(k.work.heading, f.turn));
    k.work.pitch = k.equation(site::kFlierPitchSite, k.call()
                                                         .arg(k.object.address())
                                                         .arg_float_bits(kPitchTurn)
                                                         .call_at(fn3::velm_object_turn_pitch_toward_player)
                                                         .f0());
    k.work.pitch = k.equation(site::kFlierFoldedPitchSite,
                              k.call().f12(k.work.pitch).call_at(fn0::velm_angle_fold_right_half).f0());
    fly(k);
    if (k.move_blocked(kFlierWallMode, kWallReach, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        f.mode = kBounced;
    }
    switch (f.mode) {
        case kRecoil:
            flier_recoil(k, f);
            break;
        case kBounced:
            flier_bounced(k, f);
            break;
        case kChase:
            flier_chase(k);
            break;
        default:
            break;
    }
    if (f.mode != kBounced) {
        k.object.rotation_y = k.equation(site::kFlierYawSite, k.work.heading);
    }
    k.object.rotation_x = k.equation(site::kFlierRotationSite, k.work.pitch);
    const EnemyKind::FloorProbe floor = k.probe_floor(-kFlierFloatHeight);
    if (floor.result == 1) {
        k.object.y = floor.second + kFlierFloatHeight;
    }
}

void velm_s42_kind364_state10(std::uint8_t* rdram, guest_context* ctx) {
    returning_chasers::come_back(EnemyKind{rdram, ctx}, kKind364List, 0.0f);
}

void velm_s42_kind364_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s42_kind364_behaviour, kRomAddress, velm_s42_kind364_behaviour)) {
        return;
    }
    run_state_routine(k, {{kChaserWaiting, velm_s42_kind364_state1},
                          {kChaserDashing, velm_s42_kind364_state2},
                          {kChaserChasing, velm_s42_kind364_state3},
                          {kStateDefeated, velm_s42_kind364_state10}});
}

void velm_s42_kind365_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace returning_chasers;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        set_guarded(k, true);
        f.waited = 0;
        f.start_yaw = k.object.rotation_y;
    }
    k.set_velocity_from_heading();
    wait(k, f);
}

// The walker dashes along its yaw.
void velm_s42_kind365_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace returning_chasers;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = kWalkerDashSpeed;
        k.work.heading = k.object.rotation_y;
    }
    dash(k, site::kWalkerDashSite, kWalkerChaseSpeed);
    k.set_velocity_from_heading();
}

// During a recoil the walker slides back along the recoil heading, still facing the way it faced.
void velm_s42_kind365_state3(std::uint8_t* rdram, guest_context* ctx) {
    using namespace returning_chasers;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        start_chase(f);
    }
    if (f.mode == kChase) {
        k.work.heading = k.equation(site::kWalkerChaseHeadingSite, k.turn_toward_player(kChaseTurn));
        if (k.work.speed > kWalkerChaseSpeed) {
            k.work.speed = kWalkerChaseSpeed;
        } else {
            k.work.speed = k.equation(site::kWalkerChaseSpeedSite, k.work.speed + kSpeedUp);
        }
    }
    if (f.mode == kRecoil) {
        k.work.speed = k.equation(site::kWalkerRecoilSpeedSite, k.work.speed - 1.0f);
        if (k.work.speed <= 0.0f) {
            f.mode = kChase;
            k.work.heading = k.object.rotation_y;
        }
    }
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        f.mode = kRecoil;
        k.work.speed = kWalkerRecoilSpeed;
    }
    k.set_velocity_from_heading();
    if (k.move_blocked(kWalkerWallMode, kWallReach, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        f.mode = kRecoil;
        k.work.speed = kWalkerRecoilSpeed;
    }
    if (f.mode == kChase) {
        k.object.rotation_y = k.equation(site::kWalkerYawSite, k.work.heading);
    }
}

void velm_s42_kind365_state10(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    returning_chasers::come_back(k, kKind365List, returning_chasers::Fields{k}.start_yaw);
}

// Every state but the down state keeps the walker 12 above the ground, a state without a routine too.
void velm_s42_kind365_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace returning_chasers;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s42_kind365_behaviour, kRomAddress, velm_s42_kind365_behaviour)) {
        return;
    }
    if (k.object.state == kStateDefeated) {
        velm_s42_kind365_state10(rdram, ctx);
        return;
    }
    run_state_routine(k, {{kChaserWaiting, velm_s42_kind365_state1},
                          {kChaserDashing, velm_s42_kind365_state2},
                          {kChaserChasing, velm_s42_kind365_state3}});
    k.object.y = k.ground_height() + kWalkerGroundHeight;
}
