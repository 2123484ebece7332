// Object kind 512, the ferry.
#include "game/section16/ferry.h"

#include "game/section00/point_tables.h"
#include "game/section00/random_angles.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "game/section16/addresses.h"
#include "game/section16/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

#include <cmath>

using namespace game::section16;
using namespace game::stage_overlays;

namespace ferry {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kFastCruise = 35.0f;
constexpr float kCruise = 25.0f;
constexpr float kUpperLandingHeight = 1000.0f;
constexpr float kUpperLandingX = 700.0f;
constexpr float kUpperLandingZ = -1800.0f;
// Direction +0x34: up the waypoint table, or down it; at rest, the upper or the lower landing.
constexpr std::int16_t kUp = 0;
constexpr std::int16_t kDown = 1;
constexpr std::uint16_t kAtStart = 100;
constexpr float kHalfTurnStep = 10.0f;
constexpr std::int16_t kHalfTurnFrames = 17;
constexpr float kBoardingRadius = 1000.0f;
constexpr std::int32_t kLowerSectorFrom = 80;
constexpr std::int32_t kLowerSectorTo = 100;
constexpr std::int32_t kUpperSectorEdge = 10;
constexpr std::int16_t kFromUpperLanding = 5;
constexpr std::int16_t kFromLowerLanding = 1;

struct Fields {
    explicit Fields(const EnemyKind& k)
        : direction(k.work.counter[0]),
          next(k.work.counter[1]),
          turning(k.work.counter[2]),
          turn_step(k.work.counter[3]),
          waiting(k.work.counter[4]),
          half_turn(k.work.counter[5]),
          target_x(k.work.value_float[4]),
          target_z(k.work.value_float[5]),
          cruise(k.work.value_float[12]) {}
    GuestField<std::int16_t> direction;
    GuestField<std::int16_t> next;
    GuestField<std::int16_t> turning;
    GuestField<std::int16_t> turn_step;
    GuestField<std::int16_t> waiting;
    GuestField<std::int16_t> half_turn;
    GuestField<float> target_x;
    GuestField<float> target_z;
    GuestField<float> cruise;
};

float atan2_deg360(const EnemyKind& k, float dx, float dz) {
    return k.call().f12(dx).f14(dz).call_at(fn0::velm_atan2_deg360).f0();
}

void script_once(const EnemyKind& k, std::uint32_t once) {
    k.call().arg(k.object.address()).arg(2u).arg(once).call_at(fn0::velm_object_part_set_sprite_anim_once);
}

// The player stands on the ferry from its landing's side: within 1000 flat, at its height exactly,
// and in the landing's sector of directions.
bool player_boards(const EnemyKind& k, const Fields& f) {
    const GuestMemory mem = k.mem();
    const bool near = k.player_within_flat(kBoardingRadius);
    if (!near || mem.f32(game::section03::kPlayerCopyY) != k.object.y) {
        return false;
    }
    const std::int32_t a = guest_trunc_w(atan2_deg360(k, mem.f32(game::section03::kPlayerCopyX) - k.object.x,
                                                      mem.f32(game::section03::kPlayerCopyZ) - k.object.z));
    return f.direction == kDown ? a >= kLowerSectorFrom && a <= kLowerSectorTo
                                : a <= kUpperSectorEdge || a >= 360 - kUpperSectorEdge;
}

// At the waypoint: aimed at the next one, with the whole-degree step that turns the shorter way.
void aim_at_waypoint(const EnemyKind& k, const Fields& f, std::uint16_t index) {
    using game::section00::velm_floor_point;
    const velm_floor_point entry{k.mem(), kFerryWaypoints + velm_floor_point::kSize * index};
    f.target_x = static_cast<float>(entry.x);
    f.target_z = static_cast<float>(entry.z);
    const float old_heading = k.work.heading;
    k.work.heading = atan2_deg360(k, f.target_x - k.object.x, f.target_z - k.object.z);
    f.turning = 1;
    std::int32_t d = guest_trunc_w(k.work.heading - old_heading);
    if (d > 180) {
        d -= 360;
    } else if (d < -180) {
        d += 360;
    }
    f.turn_step = static_cast<std::int16_t>(guest_trunc_w(static_cast<double>(d) * k.constant(kFerryTurnFactor)));
}

// At a landing: the half-turn of 18 frames, then waiting for the player to board.
void at_landing(const StageObject& k, const Fields& f) {
    if (f.waiting == 0) {
        script_once(k, 1);
        k.object.rotation_y = k.equation(site::kFerryHalfTurnSite, k.wrap(k.object.rotation_y, kHalfTurnStep));
        f.half_turn = static_cast<std::int16_t>(f.half_turn + 1);
        if (f.half_turn > kHalfTurnFrames) {
            f.half_turn = 0;
            f.waiting = 1;
            k.work.heading = k.object.rotation_y;
        }
    }
    if (f.waiting == 1 && player_boards(k, f)) {
        f.waiting = 0;
        k.start_sprite_anim(2, kFerryScript);
        script_once(k, 0);
        const bool upper = f.direction == kUp;
        f.next = upper ? kFromUpperLanding : kFromLowerLanding;
        f.direction = upper ? kDown : kUp;
    }
}

}  // namespace ferry

void velm_s16_kind512_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ferry;
    const StageObject k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.cruise = k.call().call_at(fn3::velm_game_byte_15_get).v0() != 0 ? kFastCruise : kCruise;
        if (k.mem().f32(game::section03::kPlayerCopyY) > kUpperLandingHeight) {
            k.object.x = kUpperLandingX;
            k.object.z = kUpperLandingZ;
            k.object.rotation_y = 0.0f;
            f.direction = kUp;
        } else {
            f.direction = kDown;
        }
        f.target_x = k.object.x;
        f.target_z = k.object.z;
        f.next = static_cast<std::int16_t>(kAtStart);
        f.turn_step = 0;
        f.turning = 0;
        f.waiting = 1;
        k.work.heading = k.object.rotation_y;
        k.start_sprite_anim(2, kFerryScript);
        script_once(k, 1);
    }
    const double limit = static_cast<double>(f.cruise) * k.constant(kFerryArrivalTolerance);
    if (!(std::fabs(f.target_x - k.object.x) > limit) && !(std::fabs(f.target_z - k.object.z) > limit)) {
        k.object.x = f.target_x;
        k.object.z = f.target_z;
        k.work.speed = 0.0f;
        const auto index = static_cast<std::uint16_t>(f.next);
        if (index < kFerryWaypointCount && f.turning == 0) {
            aim_at_waypoint(k, f, index);
        }
        if (index >= kFerryWaypointCount) {
            at_landing(k, f);
        }
    }
    if (f.turning == 1) {
        k.object.rotation_y =
            k.equation(site::kFerryTurnSite, k.wrap(k.object.rotation_y, static_cast<float>(f.turn_step)));
        if (k.object.rotation_y == k.work.heading) {
            k.work.speed = f.cruise;
            f.turning = 0;
            f.next = static_cast<std::int16_t>(f.direction == kUp ? f.next + 1 : f.next - 1);
        }
    }
    k.set_velocity_from_heading();
}

void velm_s16_kind512_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s16_kind512_behaviour, kRomAddress, velm_s16_kind512_behaviour)) {
        return;
    }
    run_state_routine(k, {{kStateFirst, velm_s16_kind512_state1}});
}
