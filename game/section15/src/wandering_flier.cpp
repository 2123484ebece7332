// Kind 330, the wandering flier.
#include "game/section15/wandering_flier.h"

#include "game/section15/addresses.h"
#include "game/section15/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"
#include "kind_steps.h"

#include <cmath>

using namespace game::section15;
using namespace game::stage_overlays;

namespace wandering_flier {

constexpr std::uint32_t kScriptSlot = 2;
constexpr float kWanderSpeed = 3.0f;
constexpr float kChaseSpeed = 6.0f;
constexpr std::int16_t kWanderTicks = 31;
constexpr std::int32_t kDirections = 360;
constexpr float kPitchTurn = 3.0f;
constexpr std::uint32_t kProbeMode = 3;
constexpr float kWanderAhead = 100.0f;
constexpr float kChaseAhead = 120.0f;
constexpr float kBlockTurn = 5.0f;
constexpr float kTurnDone = 5.0f;
constexpr float kChaseTurnTop = 130.0f;
constexpr float kChaseTurnStep = 10.0f;
constexpr float kFlyAbove = 50.0f;
constexpr float kChaseRadius = 500.0f;
constexpr float kGiveUpRadius = 750.0f;
constexpr float kChaseTurn = 10.0f;
constexpr std::int16_t kBelowCeiling = 5;

// The turn modes: none (or chasing), after a contact, after a block, straight on after a block.
enum Turn : std::int16_t { kNone = 0, kAfterContact = 1, kAfterBlock = 2, kStraightOn = 10 };

struct Fields {
    explicit Fields(const EnemyKind& k)
        : ticks(k.work.counter[0]),
          turn(k.work.counter[1]),
          ceiling(k.work.counter[8]),
          target(k.work.value_float[4]),
          step(k.work.value_float[5]) {}
    GuestField<std::int16_t> ticks;
    GuestField<std::int16_t> turn;
    GuestField<std::int16_t> ceiling;
    // The heading a turn goes to, and the step the heading takes each tick.
    GuestField<float> target;
    GuestField<float> step;
};

// The way left to the target from the yaw, within [-180, 180]; true once within 5 degrees.
bool turn_left_done(const EnemyKind& k, const Fields& f) {
    float left = f.target - k.object.rotation_y;
    if (left > 180.0f) {
        left -= 360.0f;
    } else if (left < -180.0f) {
        left += 360.0f;
    }
    f.step = left;
    return std::fabs(left) <= kTurnDone;
}

float random_heading(const EnemyKind& k) { return static_cast<float>(k.random_below(kDirections)); }

// Heading and pitch for this tick; the pitch turns toward the player's height.
void steer(const EnemyKind& k, const Fields& f, std::uint32_t heading_site, std::uint32_t pitch_site,
           std::uint32_t fold_site) {
    k.work.heading = k.equation(heading_site, k.wrap(k.work.heading, f.step));
    k.work.pitch = k.equation(pitch_site, k.call()
                                              .arg(k.object.address())
                                              .arg_float_bits(kPitchTurn)
                                              .call_at(game::section03::fn::velm_object_turn_pitch_toward_player)
                                              .f0());
    k.work.pitch =
        k.equation(fold_site, k.call().f12(k.work.pitch).call_at(game::section00::fn::velm_angle_fold_right_half).f0());
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
}

void face(const EnemyKind& k, std::uint32_t yaw_site, std::uint32_t tilt_site) {
    k.object.rotation_y = k.equation(yaw_site, k.work.heading);
    k.object.rotation_x = k.equation(tilt_site, k.work.pitch);
}

// 50 above the floor the probe finds; true when it found one.
bool keep_above_floor(const EnemyKind& k) {
    const EnemyKind::FloorProbe floor = k.probe_floor(-kFlyAbove);
    if (floor.result != 1) {
        return false;
    }
    k.object.y = floor.second + kFlyAbove;
    return true;
}

void wander(const EnemyKind& k, const Fields& f) {
    if (f.turn == kNone) {
        if (f.ticks < kWanderTicks) {
            f.ticks = static_cast<std::int16_t>(f.ticks + 1);
        } else {
            f.turn = kAfterContact;
            f.target = random_heading(k);
        }
    }
    if (k.has_contact()) {
        f.target = k.contact_angle_reversed();
        f.turn = kAfterContact;
    }
    steer(k, f, site::kFlierWanderHeadingSite, site::kFlierWanderPitchSite, site::kFlierWanderFoldSite);
    if (k.move_blocked(kProbeMode, kWanderAhead, {0.0f, 0.0f, 0.0f})) {
        f.turn = kAfterBlock;
    } else if (f.turn == kAfterBlock) {
        f.turn = kNone;
        k.work.speed = kWanderSpeed;
    }
    if (f.turn == kAfterContact) {
        if (turn_left_done(k, f)) {
            f.turn = kNone;
            f.ticks = 0;
            f.step = 0.0f;
            f.target = 0.0f;
        } else {
            f.step = static_cast<float>(f.step * k.constant(kKind330WanderTurnShare));
        }
    } else if (f.turn == kAfterBlock) {
        f.step = kBlockTurn;
    }
    face(k, site::kFlierWanderYawSite, site::kFlierWanderTiltSite);
    keep_above_floor(k);
    if (k.player_within(kChaseRadius)) {
        k.play_script_once(kScriptSlot, kKind330ChaseScript);
        k.enter(kFlierChase);
    }
}

void chase(const EnemyKind& k, const Fields& f) {
    if (!k.player_within(kGiveUpRadius)) {
        k.enter(kFlierWander);
        k.play_script_once(kScriptSlot, kKind330WanderScript);
    }
    if ((f.turn == kNone || f.turn == kStraightOn) && k.has_contact()) {
        f.target = k.contact_angle_reversed();
        f.turn = kAfterContact;
    }
    steer(k, f, site::kFlierChaseHeadingSite, site::kFlierChasePitchSite, site::kFlierChaseFoldSite);
    if (k.move_blocked(kProbeMode, kChaseAhead, {0.0f, 0.0f, 0.0f}) && (f.turn == kNone || f.turn == kStraightOn)) {
        f.target = k.bounce_heading();
        f.turn = kAfterBlock;
    }
    if (f.turn == kAfterContact || f.turn == kAfterBlock) {
        if (turn_left_done(k, f)) {
            k.work.speed = kChaseSpeed;
            f.step = 0.0f;
            k.work.heading = f.target;
            f.target = 0.0f;
            f.turn = f.turn == kAfterContact ? kNone : kStraightOn;
        } else {
            k.work.speed = f.turn == kAfterContact ? kWanderSpeed : 0.0f;
            if (f.step > kChaseTurnTop) {
                f.step = kChaseTurnStep;
            } else if (f.step < -kChaseTurnTop) {
                f.step = -kChaseTurnStep;
            } else {
                f.step = static_cast<float>(k.constant(kKind330ChaseTurnShare) * f.step);
            }
        }
    } else if (f.turn == kNone) {
        k.work.heading = k.equation(site::kFlierChaseTurnSite, k.turn_toward_player(kChaseTurn));
    }
    face(k, site::kFlierChaseYawSite, site::kFlierChaseTiltSite);
    if (keep_above_floor(k) && f.turn == kNone && k.object.y >= static_cast<float>(f.ceiling.get())) {
        // At the ceiling it turns about and stops.
        k.object.y = static_cast<float>(f.ceiling - kBelowCeiling);
        f.target = k.wrap(k.work.heading, 180.0f);
        f.turn = kAfterBlock;
        k.work.speed = 0.0f;
    }
}

}  // namespace wandering_flier

void velm_s15_kind330_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind330List, false);
    if (created == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    const velm_object_record record{mem, created};
    velm_object_work{mem, record.work}.counter[8] = spawn.parameter[1];
    play_part_script_once(rdram, ctx, created, wandering_flier::kScriptSlot, kKind330WanderScript);
    turn_object_axes(rdram, ctx, created);
}

void velm_s15_kind330_wander(std::uint8_t* rdram, guest_context* ctx) {
    using namespace wandering_flier;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = kWanderSpeed;
        k.work.pitch = 0.0f;
        f.ticks = 0;
        f.turn = kAfterContact;
        k.work.heading = k.object.rotation_y;
        f.target = random_heading(k);
        f.step = 0.0f;
        k.start_animation(k.object.address(), 0);
    }
    wander(k, f);
}

void velm_s15_kind330_chase(std::uint8_t* rdram, guest_context* ctx) {
    using namespace wandering_flier;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = kChaseSpeed;
        f.turn = kNone;
        f.step = 0.0f;
        f.target = 0.0f;
        k.work.heading = k.object.rotation_y;
        k.start_animation(k.object.address(), 1);
    }
    chase(k, f);
}

void velm_s15_kind330_flip_fall(std::uint8_t* rdram, guest_context* ctx) {
    flip_fall(EnemyKind{rdram, ctx}, kKind330RollShare, site::kFlierRollSite);
}

void velm_s15_kind330_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s15_kind330_behaviour, kRomAddress, velm_s15_kind330_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kFlierWander:
            k.call().call(velm_s15_kind330_wander);
            break;
        case kFlierChase:
            k.call().call(velm_s15_kind330_chase);
            break;
        case kStateDefeated:
            k.call().call(velm_s15_kind330_flip_fall);
            break;
        default:
            break;
    }
    // It never rises above its ceiling.
    const float ceiling = static_cast<float>(k.work.counter[8].get());
    if (k.mem().u32(game::section03::kCurrentObject) != 0 && k.object.y >= ceiling) {
        k.object.y = ceiling;
    }
}
