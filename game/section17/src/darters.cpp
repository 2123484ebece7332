// Section 17's patrolling darters, kinds 377 and 378.
#include "game/section17/darters.h"

#include "game/section17/addresses.h"
#include "game/section17/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section17;
using game::stage_overlays::kStateFirst;
using game::stage_overlays::StageObject;

namespace darters {

constexpr float kPatrolSpeed = 10.0f;
constexpr float kDartSpeed = 20.0f;
constexpr float kSlowestSpeed = 5.0f;
constexpr float kReturnSpeed = 10.0f;
constexpr float kNoticeRadius = 300.0f;
// 500 units from home, squared.
constexpr float kFleeReachSquared = 250000.0f;
constexpr std::int16_t kSquareSide = 16;
constexpr std::int16_t kSquareCycle = 20;
constexpr float kSquareTurn = 18.0f;
constexpr std::int16_t kEightTurn = 10;
constexpr std::int16_t kEightLoop = 36;
constexpr std::int16_t kTurnStart = 10;
constexpr std::int16_t kTurnEnd = 28;
constexpr float kTurnStep = 10.0f;

// Work halfwords (counter n is +0x34 + 2n) and the steering step (+0x58).
constexpr std::uint32_t kCalls = 0;  // state 1: patrol calls; state 2: the phase
constexpr std::uint32_t kTurnOrTarget = 1;
constexpr std::uint32_t kTurnCalls = 2;
constexpr std::uint32_t kSteering = 4;
enum Phase : std::int16_t { kFleeing = 0, kTurning = 1, kReturning = 2 };

void spawn_darter(const StageObject& k, std::uint32_t list, std::uint32_t script_a, std::uint32_t script_b,
                  bool third_part) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(k.rdram(), k.context(), list, false);
    if (created == 0) {
        return;
    }
    const game::section03::velm_spawn_context spawn{k.mem(), game::section03::kSpawnContext};
    const std::uint32_t script = spawn.parameter[1] != 0 ? script_b : script_a;
    k.start_sprite_anim(created, kSpriteSlot, script);
    if (third_part) {
        k.start_sprite_anim(created, kSpriteSlot + 1, script + kThirdPartScriptOffset);
    }
    k.start_animation(created, 0);
}

// The steering toward the target heading: the difference brought into [-180, 180] by one turn
// and scaled.
void steer(const StageObject& k) {
    const auto& steering = k.work.value_float[kSteering];
    float d = static_cast<float>(k.work.counter[kTurnOrTarget]) - k.work.heading;
    if (d > 180.0f) {
        d = d - 360.0f;
    } else if (d < -180.0f) {
        d = d + 360.0f;
    }
    steering = d;
    steering = static_cast<float>(static_cast<double>(steering) * k.constant(kSteeringFactor));
    k.work.heading = k.equation(site::kDartHeadingSite, k.wrap(k.work.heading, steering));
}

void turn_about(const StageObject& k, float dx, float dz) {
    const auto& w = k.work.counter;
    if (k.work.speed > kSlowestSpeed) {
        k.work.speed = k.equation(site::kSlowDownSite, k.work.speed - 1.0f);
    }
    w[kTurnCalls] = static_cast<std::int16_t>(w[kTurnCalls] + 1);
    if (w[kTurnCalls] < kTurnStart) {
        return;
    }
    k.work.heading = k.equation(site::kTurnAboutSite, k.wrap(k.work.heading, kTurnStep));
    if (w[kTurnCalls] >= kTurnEnd) {
        w[kTurnCalls] = 0;
        k.work.speed = kReturnSpeed;
        w[kCalls] = kReturning;
        const float home = k.call().f12(dx).f14(dz).call(velm_atan2_deg360).f0();
        k.work.heading = k.equation(site::kDartHeadingSite, home);
    }
}

}  // namespace darters

void velm_s17_8023F004(std::uint8_t* rdram, guest_context* ctx) {
    darters::spawn_darter(StageObject{rdram, ctx}, kOnePartDarterList, kOnePartScript, kOnePartScriptB, false);
}

void velm_s17_8023F0DC(std::uint8_t* rdram, guest_context* ctx) {
    darters::spawn_darter(StageObject{rdram, ctx}, kTwoPartDarterList, kTwoPartScript, kTwoPartScriptB, true);
}

void velm_s17_8023F1D4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace darters;
    const StageObject k{rdram, ctx};
    const auto& w = k.work.counter;
    if (k.first_run()) {
        k.work.speed = kPatrolSpeed;
        k.work.heading = 0.0f;
        k.work.vertical_speed = 0.0f;
        w[kCalls] = 0;
        w[kTurnOrTarget] = kEightTurn;
    }
    if (k.work.kind == kSquareDarterKind) {
        w[kCalls] = static_cast<std::int16_t>(w[kCalls] + 1);
        if (w[kCalls] >= kSquareSide) {
            k.work.heading = k.equation(site::kSquareTurnSite, k.wrap(k.work.heading, kSquareTurn));
            if (w[kCalls] >= kSquareCycle) {
                w[kCalls] = 0;
            }
        }
    } else {
        k.work.heading = k.equation(site::kEightTurnSite, k.wrap(k.work.heading, static_cast<float>(w[kTurnOrTarget])));
        w[kCalls] = static_cast<std::int16_t>(w[kCalls] + 1);
        if (w[kCalls] >= kEightLoop) {
            w[kCalls] = 0;
            w[kTurnOrTarget] = static_cast<std::int16_t>(-w[kTurnOrTarget]);
        }
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    k.object.rotation_y = k.equation(site::kPatrolYawSite, k.work.heading);
    if (k.player_within(kNoticeRadius)) {
        k.enter(kDarting);
    }
}

void velm_s17_8023F340(std::uint8_t* rdram, guest_context* ctx) {
    using namespace darters;
    const StageObject k{rdram, ctx};
    const auto& w = k.work.counter;
    if (k.first_run()) {
        k.work.speed = kDartSpeed;
        w[kCalls] = kFleeing;
        w[kTurnOrTarget] = static_cast<std::int16_t>(k.random_below(360));
        w[kTurnCalls] = 0;
    }
    const float dx = static_cast<float>(k.work.home_x) - k.object.x;
    const float dz = static_cast<float>(k.work.home_z) - k.object.z;
    const float d2 = dx * dx + dz * dz;
    switch (w[kCalls]) {
        case kFleeing:
            if (d2 < kFleeReachSquared) {
                steer(k);
            } else {
                w[kCalls] = kTurning;
            }
            break;
        case kTurning:
            turn_about(k, dx, dz);
            break;
        case kReturning:
            if (d2 < k.work.speed * k.work.speed) {
                k.object.x = static_cast<float>(k.work.home_x);
                k.object.z = static_cast<float>(k.work.home_z);
                k.enter(kStateFirst);
                return;
            }
            break;
        default:
            break;
    }
    k.object.rotation_y = k.equation(site::kDartYawSite, k.work.heading);
    k.set_velocity_from_heading();
}

void velm_s17_8023F628(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s17_8023F628, kRomAddress, velm_s17_8023F628)) {
        return;
    }
    game::stage_overlays::run_state_routine(k, {{kStateFirst, velm_s17_8023F1D4}, {kDarting, velm_s17_8023F340}});
}
