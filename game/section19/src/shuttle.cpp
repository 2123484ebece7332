// Section 19's shuttle, kind 507.
#include "game/section19/shuttle.h"

#include "game/section00/point_tables.h"
#include "game/section00/random_angles.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/object_pool.h"
#include "game/section19/addresses.h"
#include "game/stage_overlays/stage_object.h"

#include <cmath>
#include <cstdint>

using namespace game::section19;
using game::stage_overlays::StageObject;

namespace {

// Work: the direction (+0x34: 0 forwards), the next waypoint (+0x36, read unsigned: 6 or more
// rests), the rest counter (+0x38), the travel sound's mark (+0x44) and the target (+0x58, +0x5C).
constexpr std::uint32_t kDirection = 0;
constexpr std::uint32_t kNextWaypoint = 1;
constexpr std::uint32_t kRestTicks = 2;
constexpr std::uint32_t kTravelSounding = 8;
constexpr std::uint32_t kTargetX = 4;
constexpr std::uint32_t kTargetZ = 5;
constexpr std::int16_t kFirstRestingIndex = 100;
constexpr std::int16_t kRestTicksToLeave = 50;
constexpr float kShuttleSpeed = 30.0f;
constexpr float kBoardingReach = 50.0f;
constexpr float kHearingReach = 1000.0f;
constexpr std::uint32_t kTravelSlot = 2;
// The first waypoint of the leg forwards (after 0) and of the leg back (after 5).
constexpr std::int16_t kForwardStart = 1;
constexpr std::int16_t kBackStart = 4;

void stop_travel_sound(const StageObject& k) {
    if (k.work.counter[kTravelSounding] == 1) {
        k.work.counter[kTravelSounding] = 0;
        k.stop_sound_in(kTravelSlot);
    }
}

// At rest: the counter runs up to 50; from then on the player within 50 units sets it off on the
// leg that its direction has not run last.
void rest(const StageObject& k) {
    k.work.speed = 0.0f;
    stop_travel_sound(k);
    if (k.work.counter[kRestTicks] < kRestTicksToLeave) {
        k.work.counter[kRestTicks] = static_cast<std::int16_t>(k.work.counter[kRestTicks] + 1);
        return;
    }
    if (!k.player_within_flat(kBoardingReach)) {
        return;
    }
    k.play_sound(kShuttleDepartureSound);
    k.play_sound_in(kTravelSlot, kShuttleTravelSound);
    k.work.counter[kTravelSounding] = 1;
    k.work.counter[kRestTicks] = 0;
    if (k.work.counter[kDirection] != 0) {
        k.work.counter[kNextWaypoint] = kForwardStart;
        k.work.counter[kDirection] = 0;
    } else {
        k.work.counter[kNextWaypoint] = kBackStart;
        k.work.counter[kDirection] = 1;
    }
}

// On its target: placed on it exactly, then bound for the next waypoint, or at rest past the ends.
void arrive(const StageObject& k) {
    k.object.x = k.work.value_float[kTargetX];
    k.object.z = k.work.value_float[kTargetZ];
    const auto index = static_cast<std::uint16_t>(k.work.counter[kNextWaypoint].get());
    if (index >= kWaypointCount) {
        rest(k);
        return;
    }
    using game::section00::velm_floor_point;
    const velm_floor_point waypoint{k.mem(), kShuttleWaypoints + velm_floor_point::kSize * index};
    k.work.value_float[kTargetX] = static_cast<float>(waypoint.x);
    k.work.value_float[kTargetZ] = static_cast<float>(waypoint.z);
    k.work.heading = k.call()
                         .f12(k.work.value_float[kTargetX] - k.object.x)
                         .f14(k.work.value_float[kTargetZ] - k.object.z)
                         .call_at(game::section00::fn::velm_atan2_deg360)
                         .f0();
    k.work.speed = kShuttleSpeed;
    k.work.counter[kNextWaypoint] = static_cast<std::int16_t>(k.work.counter[kDirection] == 0 ? index + 1 : index - 1);
}

}  // namespace

void velm_s19_8023D94C(std::uint8_t* rdram, guest_context* ctx) {
    game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kShuttleList, false);
}

void velm_s19_8023D9D4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.flag_set(kFirstTargetFlag) && k.flag_set(kSecondTargetFlag)) {
        k.work.counter[kTravelSounding] = 0;
        k.enter(kShuttleRunning);
    }
}

// Its target starts where it stands, with the first rest's counter full: it leaves as soon as the
// player comes near.
void velm_s19_8023DA24(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.value_float[kTargetX] = k.object.x;
        k.work.value_float[kTargetZ] = k.object.z;
        k.work.counter[kDirection] = 1;
        k.work.counter[kNextWaypoint] = kFirstRestingIndex;
        k.work.counter[kRestTicks] = kRestTicksToLeave;
    }
    if (!k.player_within_flat(kHearingReach)) {
        stop_travel_sound(k);
    }
    const float dx = k.work.value_float[kTargetX] - k.object.x;
    const float dz = k.work.value_float[kTargetZ] - k.object.z;
    const double tolerance = k.constant(kShuttleArrival);
    if (std::fabs(static_cast<double>(dx)) <= tolerance && std::fabs(static_cast<double>(dz)) <= tolerance) {
        arrive(k);
    }
    k.set_velocity_from_heading();
}

void velm_s19_8023DCD8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s19_8023DCD8, kRomAddress, velm_s19_8023DCD8)) {
        return;
    }
    if (k.object.state == kShuttleWaiting) {
        k.call().call(velm_s19_8023D9D4);
    } else if (k.object.state == kShuttleRunning) {
        k.call().call(velm_s19_8023DA24);
    }
}
